#include "game/player/GamePlayerTypes.h"

#include "game/player/BaseHealth.h"
#include "game/player/MovementInfo.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/player/TopDownMovement.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void GamePlayerTypes::Register() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterComponent<BaseHealth>("BaseHealth");
    TypeRegistry::RegisterComponent<PlayerHealth>("PlayerHealth");
    TypeRegistry::RegisterAbstract<MovementInfo>("MovementInfo");
    TypeRegistry::RegisterComponent<TopDownMovement>("TopDownMovement");
    TypeRegistry::RegisterComponent<Player>("Player");
}

} // namespace Game
