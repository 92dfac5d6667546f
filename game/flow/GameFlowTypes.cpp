/*
 * Registers components of the level flow, the menu, the comfort toggles and the music fade with
 * the type registry in one call. The list is explicit: a type is registered here only when it is
 * named in it, with its header included above.
 */
#include "game/flow/GameFlowTypes.h"

#include "game/flow/CameraController.h"
#include "game/flow/CameraShakeToggle.h"
#include "game/flow/Cheats.h"
#include "game/flow/DamageFlashToggle.h"
#include "game/flow/LevelControls.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuEntryPoint.h"
#include "game/flow/MenuInterface.h"
#include "game/flow/MusicFade.h"
#include "game/flow/TestScripts.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void GameFlowTypes::Register() {
    Platform::TypeRegistry::Register<LevelManager, LevelControls, CameraController, MenuEntryPoint,
                                     MenuInterface, Cheats, TestScripts, CameraShakeToggle, DamageFlashToggle,
                                     MusicFade>();
}

} // namespace Game
