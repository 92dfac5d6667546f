#include "game/player/GamePlayerTypes.h"

#include "game/player/BaseHealth.h"
#include "game/player/MovementInfo.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/player/TopDownMovement.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void GamePlayerTypes::Register() {
    Platform::TypeRegistry::Register<BaseHealth, PlayerHealth, TopDownMovement, Player>();
    Platform::TypeRegistry::RegisterAbstract<MovementInfo>();
}

} // namespace Game
