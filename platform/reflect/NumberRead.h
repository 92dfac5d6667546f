#pragma once

#include "platform/reflect/FieldOps.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace Platform {

// Included only where JSON is read.
//
// Authored numbers reach a field only when the field can hold them exactly: a
// conversion that wraps, rounds a fraction away or leaves the type's range would
// either change the value behind the author's back or be undefined.
namespace NumberRead {

template <class T> std::string RangeText() {
    if constexpr (std::is_floating_point_v<T>) {
        // A float's limits in six significant digits, not forty.
        char text[64];
        std::snprintf(text, sizeof text, "%g to %g", static_cast<double>(std::numeric_limits<T>::lowest()),
                      static_cast<double>(std::numeric_limits<T>::max()));
        return text;
    } else {
        // Promoted so that byte-sized fields print as numbers, not characters.
        return std::to_string(+std::numeric_limits<T>::lowest()) + " to " +
               std::to_string(+std::numeric_limits<T>::max());
    }
}

template <class T> [[noreturn]] void OutOfRange(const nlohmann::json& j) {
    throw FieldError(j.dump() + " is out of range (" + RangeText<T>() + ")");
}

template <class T>
requires std::is_integral_v<T> T Integer(const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (!std::in_range<T>(v)) {
            OutOfRange<T>(j);
        }
        return static_cast<T>(v);
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (!std::in_range<T>(v)) {
            OutOfRange<T>(j);
        }
        return static_cast<T>(v);
    }
    if (j.is_number_float()) {
        double v = j.get<double>();
        if (!std::isfinite(v) || v != std::trunc(v)) {
            throw FieldError("expected an integer, got " + j.dump());
        }
        // The bounds are powers of two, so they are exact as doubles: [-2^digits, 2^digits)
        // for signed types, [0, 2^digits) for unsigned ones.
        double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
        double lower = std::is_signed_v<T> ? -upper : 0.0;
        if (v < lower || v >= upper) {
            OutOfRange<T>(j);
        }
        return static_cast<T>(v);
    }
    throw FieldError("expected an integer, got " + JsonKind(j));
}

// Infinite and not-a-number values are refused: no authored quantity of the game
// (a speed, a time, a size, a colour) means anything with them, and they spread
// through every sum they touch.
template <class T>
requires std::is_floating_point_v<T> T Float(const nlohmann::json& j) {
    if (!j.is_number()) {
        throw FieldError("expected a number, got " + JsonKind(j));
    }
    double v = j.get<double>();
    if (!std::isfinite(v)) {
        throw FieldError(std::string("expected a finite number, got ") +
                         (std::isnan(v) ? "NaN" : "infinity"));
    }
    if (std::abs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
        OutOfRange<T>(j);
    }
    return static_cast<T>(v);
}

} // namespace NumberRead

} // namespace Platform
