/*
 * Adds the fading volume and the scenery it fades to the platform's type registry together.
 */
#include "game/scenery/GameSceneryTypes.h"

#include "game/scenery/TransparentController.h"
#include "game/scenery/TransparentObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void GameSceneryTypes::Register() {
    Platform::TypeRegistry::Register<TransparentController, TransparentObject>();
}

} // namespace Game
