#pragma once

#include "game/ui/PlayerStatView.h"

#include <string_view>

namespace Game {

// Shows the hero's speed in percent of its normal speed: 100% without a bonus.
class MoveSpeedView : public PlayerStatView {
public:
    static constexpr std::string_view ContentName = "MoveSpeedView";

    void UpdateMoveSpeedDisplay() { Refresh(); }

protected:
    void Watch(PlayerStats& stats) override;
    std::string Describe(const PlayerStats& stats) const override;
};

} // namespace Game
