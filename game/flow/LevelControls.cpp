#include "game/flow/LevelControls.h"

#include "game/flow/LevelManager.h"
#include "game/ui/UIManager.h"
#include "platform/input/Input.h"

namespace Game {

using Platform::Input;

namespace {
bool Waits(ELevelState state) {
    return state == ELevelState::Start || state == ELevelState::Lose || state == ELevelState::Win;
}
} // namespace

void LevelControls::Update() {
    LevelManager* level = LevelManager::Instance();
    if (level == nullptr) {
        return;
    }
    ELevelState state = level->CurrentLevelState();
    if (state == ELevelState::SelectionUpgrades &&
        (level->UI() == nullptr || !level->UI()->HasUpgradePanel())) {
        // Without an upgrade panel there is nothing to choose from, so the choice
        // closes at once, as it does when no upgrade is left to offer.
        level->ResumeGameplay();
        return;
    }
    if (Waits(state) && Confirmed()) {
        Act(*level);
    }
}

bool LevelControls::Confirmed() const {
    return Input::GetKeyDown(Platform::Key::Return) ||
           Input::GetGamepadButtonDown(Platform::GamepadButton::South);
}

void LevelControls::Act(LevelManager& level) {
    if (level.CurrentLevelState() == ELevelState::Start) {
        level.StartLevel();
    } else if (!_restartRequested) {
        _restartRequested = true;
        level.Restart();
    }
}

} // namespace Game
