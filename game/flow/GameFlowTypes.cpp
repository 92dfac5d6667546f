#include "game/flow/GameFlowTypes.h"

#include "game/flow/CameraController.h"
#include "game/flow/LevelControls.h"
#include "game/flow/LevelHint.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuEntryPoint.h"
#include "game/flow/MenuInterface.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void GameFlowTypes::Register() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterComponent<LevelManager>("LevelManager");
    TypeRegistry::RegisterMethod<LevelManager>("LevelManager", "StartLevel", &LevelManager::StartLevel);
    TypeRegistry::RegisterMethod<LevelManager>("LevelManager", "ResumeGameplay",
                                               &LevelManager::ResumeGameplay);
    TypeRegistry::RegisterMethod<LevelManager>("LevelManager", "Restart", &LevelManager::Restart);
    TypeRegistry::RegisterComponent<LevelControls>("LevelControls");
    TypeRegistry::RegisterComponent<LevelHint>("LevelHint");
    TypeRegistry::RegisterComponent<CameraController>("CameraController");
    TypeRegistry::RegisterComponent<MenuEntryPoint>("MenuEntryPoint");
    TypeRegistry::RegisterComponent<MenuInterface>("MenuInterface");
}

} // namespace Game
