#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace Platform {

// Specialise to let content name an enumeration's values:
//   template <> struct EnumNames<ELevelState> {
//       static constexpr std::array<std::pair<ELevelState, std::string_view>, 5> values{...};
//   };
// Without it, content gives the number.
template <class E> struct EnumNames { static constexpr bool defined = false; };

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::values;
};

} // namespace Platform
