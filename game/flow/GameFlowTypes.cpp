#include "game/flow/GameFlowTypes.h"

#include "game/flow/CameraController.h"
#include "game/flow/LevelControls.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuEntryPoint.h"
#include "game/flow/MenuInterface.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void GameFlowTypes::Register() {
    Platform::TypeRegistry::Register<LevelManager, LevelControls, CameraController, MenuEntryPoint,
                                     MenuInterface>();
}

} // namespace Game
