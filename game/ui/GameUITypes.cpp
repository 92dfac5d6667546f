#include "game/ui/GameUITypes.h"

#include "game/ui/HealthBarView.h"
#include "game/ui/PageGameplay.h"
#include "game/ui/SkillScreenshotsManager.h"
#include "game/ui/UIFollowObject.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeSkillButton.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void GameUITypes::Register() {
    Platform::TypeRegistry::Register<UIFollowObject, HealthBarView, UIManager, SkillScreenshotsManager,
                                     UpgradeSkillButton, PageGameplay>();
}

} // namespace Game
