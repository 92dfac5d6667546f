/*
 * Hands the interface's component classes to the type registry in a single call, so that content
 * can name them.
 */
#include "game/ui/GameUITypes.h"

#include "game/ui/ArmorView.h"
#include "game/ui/HealthBarView.h"
#include "game/ui/HealthVignetteView.h"
#include "game/ui/InventoryCell.h"
#include "game/ui/MissView.h"
#include "game/ui/MoveSpeedView.h"
#include "game/ui/PageGameplay.h"
#include "game/ui/SkillScreenshotsManager.h"
#include "game/ui/SkillsInventoryView.h"
#include "game/ui/UIFollowObject.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlayerExperiencesBar.h"
#include "game/ui/UpgradeSkillButton.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

// The classes are template arguments of one call: adding a component means including its header
// above and naming it here. The stat views are listed one by one, while their common base
// PlayerStatView is not.
void GameUITypes::Register() {
    Platform::TypeRegistry::Register<UIFollowObject, HealthBarView, UIManager, SkillScreenshotsManager,
                                     UpgradeSkillButton, PageGameplay, InventoryCell, SkillsInventoryView,
                                     ArmorView, MissView, MoveSpeedView, UIPlayerExperiencesBar,
                                     HealthVignetteView>();
}

} // namespace Game
