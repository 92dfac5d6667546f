#pragma once

#include "game/ui/PlayerStatView.h"

#include <string_view>

namespace Game {

// Shows the hero's armor in whole points.
class ArmorView : public PlayerStatView {
public:
    static constexpr std::string_view ContentName = "ArmorView";

    void UpdateArmorDisplay() { Refresh(); }

protected:
    void Watch(PlayerStats& stats) override;
    std::string Describe(const PlayerStats& stats) const override;
};

} // namespace Game
