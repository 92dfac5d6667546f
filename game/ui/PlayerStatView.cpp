/*
 * Drives a text that shows one of the hero's stats. Start finds the text and the hero, lets Watch
 * subscribe to the stat's change event, and draws once; later changes come back through Refresh,
 * which prints what Describe returns.
 */
#include "game/ui/PlayerStatView.h"

#include "game/level/ILevelRun.h"
#include "game/player/Player.h"
#include "game/player/PlayerStats.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace Game {

void PlayerStatView::Start() {
    _display = GetComponent<Platform::Text>();
    if (!_display) {
        LogError("its object has no Text; the read-out shows nothing.");
        return;
    }
    const ILevelRun* level = ILevelRun::Current();
    Player* hero = level != nullptr ? level->Hero() : nullptr;
    if (hero == nullptr || hero->Stats() == nullptr) {
        LogError("there is no hero; the read-out stays as authored.");
        return;
    }
    _player = hero;
    Watch(*hero->Stats());
    // The subscription reports only later changes, so the starting value is drawn here.
    Refresh();
}

void PlayerStatView::Refresh() {
    Platform::Text* display = _display.Get();
    Player* hero = _player.Get();
    if (display == nullptr || hero == nullptr || hero->Stats() == nullptr) {
        return;
    }
    display->SetText(Describe(*hero->Stats()));
}

} // namespace Game
