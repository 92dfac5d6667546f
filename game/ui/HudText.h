#pragma once

#include <cstdint>
#include <string>

namespace Game {

// The heads-up views' number texts. Floats show in the general format with up to seven
// significant digits, so a stat summed from tenths reads 0.3, not 0.300000012.
class HudText {
public:
    static std::string Number(float value);
    // "{0}%" of the value.
    static std::string Percent(float value);
    // `prefix` followed by the whole number, as "Lvl 3".
    static std::string Counted(const char* prefix, int32_t value);
};

} // namespace Game
