#include "game/flow/LevelControls.h"

#include "game/flow/LevelManager.h"
#include "game/ui/UIManager.h"
#include "platform/input/Input.h"

#include <glm/geometric.hpp>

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
    bool tapped = Tapped(state);
    if (state == ELevelState::SelectionUpgrades &&
        (level->UI() == nullptr || !level->UI()->HasUpgradePanel())) {
        // Without an upgrade panel there is nothing to choose from, so the choice
        // closes at once, as it does when no upgrade is left to offer.
        level->ResumeGameplay();
        return;
    }
    if (Waits(state) && (tapped || Confirmed())) {
        Act(*level);
    }
}

bool LevelControls::Tapped(ELevelState state) {
    if (Input::GetPointerDown()) {
        _pressing = true;
        _pressState = state;
        _pressPosition = Input::PointerPosition();
    }
    if (!Input::GetPointerUp() || !_pressing) {
        return false;
    }
    _pressing = false;
    return _pressState == state && glm::distance(Input::PointerPosition(), _pressPosition) <= TapSlop;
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
