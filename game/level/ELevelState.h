#pragma once

#include <cstdint>

namespace Game {

// Where one run of a level stands. Every run begins at Start; no operation enters
// Win, and listeners that handle it treat it like Lose.
enum class ELevelState : int32_t {
    Start = 0,
    SelectionUpgrades = 1,
    Gameplay = 2,
    Win = 3,
    Lose = 4,
};

// For logs and event files, which should read as words rather than numbers.
constexpr const char* LevelStateName(ELevelState state) {
    switch (state) {
    case ELevelState::Start:
        return "Start";
    case ELevelState::SelectionUpgrades:
        return "SelectionUpgrades";
    case ELevelState::Gameplay:
        return "Gameplay";
    case ELevelState::Win:
        return "Win";
    case ELevelState::Lose:
        return "Lose";
    }
    return "Unknown";
}

} // namespace Game
