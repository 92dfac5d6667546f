/*
 * Answers the skills' questions about the current level, looking it up afresh on each call so that
 * no pointer to an ended level is kept.
 */
#include "game/skills/LevelPlay.h"

#include "game/level/ICameraShakes.h"
#include "game/level/ILevelState.h"

namespace Game {

bool LevelPlay::InGameplay() {
    const ILevelState* level = ILevelState::Current();
    return level != nullptr && level->CurrentLevelState() == ELevelState::Gameplay;
}

void LevelPlay::AttackShake() {
    const ILevelState* level = ILevelState::Current();
    if (ICameraShakes* shakes = level != nullptr ? level->CameraShakes() : nullptr) {
        shakes->AttackShake();
    }
}

} // namespace Game
