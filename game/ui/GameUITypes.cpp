#include "game/ui/GameUITypes.h"

#include "game/ui/HealthBarView.h"
#include "game/ui/UIFollowObject.h"
#include "game/ui/UIManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void GameUITypes::Register() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterComponent<UIFollowObject>("UIFollowObject");
    TypeRegistry::RegisterComponent<HealthBarView>("HealthBarView");
    TypeRegistry::RegisterComponent<UIManager>("UIManager");
}

} // namespace Game
