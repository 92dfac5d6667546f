#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string_view>
#include <vector>

namespace Platform {
class Fields;
} // namespace Platform

namespace Game {

class InventoryCell;

// The row of the hero's skills. Each return to play shows the hero's skills in the
// cells, one per cell in the controller's order; cells without a skill stay as authored.
class SkillsInventoryView : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "SkillsInventoryView";

    void UpdateSkillsView();

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    void OnLevelStateChanged();

    std::vector<Platform::Ref<InventoryCell>> _inventoryCells;
};

} // namespace Game
