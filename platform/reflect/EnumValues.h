#pragma once

#include "platform/reflect/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Platform {

// Which numbers are values of an enumeration, so that authored content cannot put a
// number into an enumeration field that none of its values has.
//
// A named enumeration (EnumNames) has exactly its named values. For any other the
// compiler is asked, for each number of a window, whether it names an enumerator:
// the function signature it prints spells an enumerator by name and any other number
// as a cast. An enumeration whose type name ends in "Flag" or "Flags" is a set of
// bits and takes any combination of its enumerators.
namespace EnumValues {

// Enumerators of unnamed enumerations are looked for in [ProbeLowest, ProbeHighest];
// every enumeration the game authors lies well inside it. One outside must get names.
inline constexpr int ProbeLowest = -128;
inline constexpr int ProbeHighest = 511;

namespace Detail {

template <auto V> constexpr bool NamesAnEnumerator() {
    std::string_view s = __PRETTY_FUNCTION__;
    auto at = s.rfind("V = ");
    return at != std::string_view::npos && s[at + 4] != '(' && (s[at + 4] < '0' || s[at + 4] > '9') &&
           s[at + 4] != '-';
}

template <class E> constexpr std::string_view TypeName() {
    std::string_view s = __PRETTY_FUNCTION__;
    auto at = s.rfind("E = ");
    auto end = s.find_first_of(";]", at);
    return at == std::string_view::npos ? std::string_view{} : s.substr(at + 4, end - at - 4);
}

template <class E> constexpr bool IsFlagSet() {
    std::string_view name = TypeName<E>();
    return name.ends_with("Flag") || name.ends_with("Flags");
}

template <class E> constexpr bool Fits(int v) {
    using U = std::underlying_type_t<E>;
    return std::in_range<U>(v);
}

// One answer per number of the window, built by pack expansion rather than a fold: a
// fold over the whole window nests deeper than some compilers allow.
template <class E, int... I>
constexpr std::array<bool, sizeof...(I)> ProbeNames(std::integer_sequence<int, I...>) {
    return {NamesAnEnumerator<static_cast<E>(ProbeLowest + I)>()...};
}

template <class E, class Seq> constexpr bool ProbeHas(long long v, Seq) {
    constexpr auto names = ProbeNames<E>(Seq{});
    return v >= ProbeLowest && v - ProbeLowest < static_cast<long long>(names.size()) &&
           names[v - ProbeLowest];
}

template <class E, class Seq> constexpr unsigned long long ProbeBits(Seq) {
    constexpr auto names = ProbeNames<E>(Seq{});
    unsigned long long bits = 0;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        int v = ProbeLowest + i;
        if (v >= 0 && Fits<E>(v) && names[i]) {
            bits |= static_cast<unsigned long long>(v);
        }
    }
    return bits;
}

template <class E> using Window = std::make_integer_sequence<int, ProbeHighest - ProbeLowest + 1>;

} // namespace Detail

// Whether `v`, already known to fit the underlying type, is a value of E.
template <class E>
requires std::is_enum_v<E>
bool Contains(long long v) {
    if constexpr (NamedEnum<E>) {
        for (auto& [value, name] : EnumNames<E>::values) {
            if (static_cast<long long>(value) == v) {
                return true;
            }
        }
        return false;
    } else if constexpr (Detail::IsFlagSet<E>()) {
        static const unsigned long long bits = Detail::ProbeBits<E>(Detail::Window<E>{});
        return v >= 0 && (static_cast<unsigned long long>(v) & ~bits) == 0;
    } else {
        if (v < ProbeLowest || v > ProbeHighest) {
            return false;
        }
        return Detail::ProbeHas<E>(v, Detail::Window<E>{});
    }
}

} // namespace EnumValues

} // namespace Platform
