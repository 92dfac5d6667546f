/*
 * Packs the choice of ignored settings into one byte, one bit for each, so that choices can be
 * joined with | and tested with HasFlag.
 */
#pragma once

#include <cstdint>

namespace AppCore {

// Parts of its group's layer a stream ignores; the master layer always applies.
enum class OverrideAudioSettingsFlag : uint8_t {
    None = 0,
    Volume = 1,
    Mute = 2,
    Pause = 4,
    Pitch = 8,
};

constexpr OverrideAudioSettingsFlag operator|(OverrideAudioSettingsFlag a, OverrideAudioSettingsFlag b) {
    return static_cast<OverrideAudioSettingsFlag>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr OverrideAudioSettingsFlag operator&(OverrideAudioSettingsFlag a, OverrideAudioSettingsFlag b) {
    return static_cast<OverrideAudioSettingsFlag>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
// Volume | Pitch is 1 | 8 = 9; asking it for Mute gives 9 & 2 = 0, so false. A combined flag
// matches when any of its bits is set, and None never matches.
constexpr bool HasFlag(OverrideAudioSettingsFlag flags, OverrideAudioSettingsFlag flag) {
    return (flags & flag) != OverrideAudioSettingsFlag::None;
}

} // namespace AppCore
