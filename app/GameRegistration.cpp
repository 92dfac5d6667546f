/*
 * Registers the types of the framework, the interface library, the prototyping tools and the game
 * by calling each module's own Register in turn, the game's modules last. The program's hooks hand
 * this function over as their registerTypes step.
 */
#include "GameRegistration.h"

#include "appcore/AppCoreTypes.h"
#include "appcore/InputControllerTypes.h"
#include "appcore/audio/AppCoreAudioTypes.h"
#include "appcore/pooling/PoolingTypes.h"
#include "game/audio/GameAudioTypes.h"
#include "game/enemies/EnemyTypes.h"
#include "game/enemies/PickupTypes.h"
#include "game/flow/GameFlowTypes.h"
#include "game/player/GamePlayerTypes.h"
#include "game/scenery/GameSceneryTypes.h"
#include "game/skills/GameSkillsTypes.h"
#include "game/ui/GameUITypes.h"
#include "quickprototyping/QuickPrototypingTypes.h"
#include "smartui/SmartUITypes.h"

// A new module needs both its include above and its call here, or its types stay unregistered.
void GameRegistration::Register() {
    AppCore::AppCoreTypes::Register();
    AppCore::Pooling::PoolingTypes::Register();
    AppCore::InputControllerTypes::Register();
    AppCore::AppCoreAudioTypes::Register();
    SmartUI::SmartUITypes::Register();
    QuickPrototyping::QuickPrototypingTypes::Register();
    Game::GameAudioTypes::Register();
    Game::GameFlowTypes::Register();
    Game::GamePlayerTypes::Register();
    Game::GameSceneryTypes::Register();
    Game::GameUITypes::Register();
    Game::PickupTypes::Register();
    Game::GameSkillsTypes::Register();
    Game::EnemyTypes::Register();
}
