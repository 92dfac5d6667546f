/*
 * Hands the hero's active skills to the inventory cells when the level reports play. Awake only
 * subscribes; the handler filters the states, and UpdateSkillsView looks up level, hero and
 * controller afresh, so no list of skills is kept between updates.
 */
#include "game/ui/SkillsInventoryView.h"

#include "game/level/ILevelRun.h"
#include "game/level/ILevelState.h"
#include "game/player/Player.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillsController.h"
#include "game/ui/InventoryCell.h"
#include "platform/reflect/Fields.h"

#include <string>

namespace Game {

void SkillsInventoryView::Reflect(Platform::Fields& f) {
    f("_inventoryCells", _inventoryCells);
}

void SkillsInventoryView::Awake() {
    ILevelRun* level = ILevelRun::Current();
    if (level == nullptr) {
        LogError("there is no level; the inventory never fills.");
        return;
    }
    level->LevelStateChanged().Subscribe(this, &SkillsInventoryView::OnLevelStateChanged);
}

// The event carries no state, so the handler asks the level for the current one.
void SkillsInventoryView::OnLevelStateChanged() {
    const ILevelState* level = ILevelState::Current();
    if (level != nullptr && level->CurrentLevelState() == ELevelState::Gameplay) {
        UpdateSkillsView();
    }
}

void SkillsInventoryView::UpdateSkillsView() {
    const ILevelRun* level = ILevelRun::Current();
    Player* hero = level != nullptr ? level->Hero() : nullptr;
    SkillsController* controller = hero != nullptr ? hero->SkillsController() : nullptr;
    if (controller == nullptr) {
        return;
    }
    std::vector<SkillBase*> skills = controller->GetActiveSkills();
    // The shorter list ends the walk: with 6 cells and 8 skills, the last two skills are not
    // shown. A missing cell still uses up its index, so later skills keep their places.
    for (size_t i = 0; i < _inventoryCells.size() && i < skills.size(); ++i) {
        if (InventoryCell* cell = _inventoryCells[i].Get()) {
            cell->Setup(skills[i]);
        } else {
            LogError("_inventoryCells[" + std::to_string(i) + "] is missing; its skill is not shown.");
        }
    }
}

} // namespace Game
