#pragma once

#include "game/ui/PlayerStatView.h"

#include <string_view>

namespace Game {

// Shows the hero's chance to avoid a hit, in percent.
class MissView : public PlayerStatView {
public:
    static constexpr std::string_view ContentName = "MissView";

    void UpdateMissDisplay() { Refresh(); }

protected:
    void Watch(PlayerStats& stats) override;
    std::string Describe(const PlayerStats& stats) const override;
};

} // namespace Game
