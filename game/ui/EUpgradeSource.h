#pragma once

#include <string_view>

namespace Game {

// How an upgrade was picked: a tap on its button, a key or gamepad button, or the bot.
enum class EUpgradeSource { Tap, Key, Autopilot };

constexpr std::string_view UpgradeSourceName(EUpgradeSource source) {
    switch (source) {
    case EUpgradeSource::Tap:
        return "tap";
    case EUpgradeSource::Key:
        return "key";
    case EUpgradeSource::Autopilot:
        return "autopilot";
    }
    return "unknown";
}

} // namespace Game
