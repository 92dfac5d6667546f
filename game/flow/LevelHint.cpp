/*
 * Keeps a text label in step with the level state. Start finds the label and the level, then
 * subscribes Show to state changes; Show reads the state anew on each call, so its result does not
 * depend on earlier calls.
 */
#include "game/flow/LevelHint.h"

#include "game/flow/LevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "platform/ui/Text.h"

namespace Game {

void LevelHint::Reflect(Platform::Fields& f) {
    f("_startText", _startText);
    f("_restartText", _restartText);
}

void LevelHint::Start() {
    // On the first frame rather than on creation: the level may be created after this
    // label when the scene loads.
    _label = GetComponent<Platform::Text>();
    LevelManager* level = LevelManager::Instance();
    if (!_label || level == nullptr) {
        LogWarning(_label ? "the scene has no level; it shows nothing."
                          : "its object has no Text; it shows nothing.");
        return;
    }
    level->OnLevelStateChanged.Subscribe(this, &LevelHint::Show);
    // The subscription covers later changes only, so the state the level is already in has to be
    // shown here.
    Show();
}

void LevelHint::Show() {
    LevelManager* level = LevelManager::Instance();
    Platform::Text* label = _label.Get();
    // Looked up again on each call, since the level or the label may be gone by the time a change
    // is raised.
    if (level == nullptr || label == nullptr) {
        return;
    }
    switch (level->CurrentLevelState()) {
    case ELevelState::Start:
        label->SetText(_startText);
        return;
    case ELevelState::Win:
    case ELevelState::Lose:
        label->SetText(_restartText);
        return;
    case ELevelState::SelectionUpgrades:
    case ELevelState::Gameplay:
        // An empty text hides the hint without disabling the label, so a later Win or Lose can
        // fill it again.
        label->SetText("");
        return;
    }
}

} // namespace Game
