#include "game/ui/HudText.h"

#include <charconv>
#include <cmath>

namespace Game {

namespace {
// The significant digits a float carries; more would print its binary noise.
constexpr int FloatDigits = 7;
} // namespace

std::string HudText::Number(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (value == 0) {
        value = 0; // no "-0" for a stat that went down to nothing
    }
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, FloatDigits);
    if (ec != std::errc()) {
        return "?";
    }
    return std::string(text, end);
}

std::string HudText::Percent(float value) {
    return Number(value) + "%";
}

std::string HudText::Counted(const char* prefix, int32_t value) {
    return std::string(prefix) + std::to_string(value);
}

} // namespace Game
