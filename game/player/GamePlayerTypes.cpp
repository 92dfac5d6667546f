/*
 * Hands the hero's component classes to the platform's type registry in one call, so content can
 * refer to them.
 */
#include "game/player/GamePlayerTypes.h"

#include "game/player/BaseHealth.h"
#include "game/player/CharacterAnimatorController.h"
#include "game/player/IkController.h"
#include "game/player/MovementInfo.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerModelParts.h"
#include "game/player/RagdollController.h"
#include "game/player/TopDownMovement.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void GamePlayerTypes::Register() {
    Platform::TypeRegistry::Register<BaseHealth, PlayerHealth, TopDownMovement, Player,
                                     CharacterAnimatorController, IkController, RagdollController,
                                     PlayerModelParts>();
    // MovementInfo has pure virtual methods and cannot be constructed, so it is registered apart
    // from the concrete classes above.
    Platform::TypeRegistry::RegisterAbstract<MovementInfo>();
}

} // namespace Game
