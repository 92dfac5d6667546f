/*
 * Turns a press of Space into a large experience grant for the level's hero, once cheats are
 * allowed. The hero is looked up at each press rather than kept, so a missing level, hero or
 * experience component only logs a warning.
 */
#include "game/flow/Cheats.h"

#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerExperiences.h"
#include "platform/input/Input.h"

namespace Game {

void Cheats::Update() {
    if (_allowed && Platform::Input::GetKeyDown(Platform::Key::Space)) {
        LvlUp();
    }
}

void Cheats::LvlUp() {
    LevelManager* level = LevelManager::Instance();
    Player* hero = level != nullptr ? level->Player() : nullptr;
    if (hero == nullptr || hero->Experiences() == nullptr) {
        LogWarning("no hero in the level; the level-up key does nothing.");
        return;
    }
    LogInfo("Cheat: a level-up.");
    hero->Experiences()->AddExperiences(LevelUpExperience);
}

} // namespace Game
