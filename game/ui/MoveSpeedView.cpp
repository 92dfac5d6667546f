/*
 * Prints the speed stat with 100 added, so a bonus of 15 reads 115%, again on each change.
 */
#include "game/ui/MoveSpeedView.h"

#include "game/player/PlayerStats.h"
#include "game/ui/HudText.h"

#include <string>

namespace Game {

void MoveSpeedView::Watch(PlayerStats& stats) {
    stats.OnMoveSpeedCountChanged.Subscribe(this, &MoveSpeedView::UpdateMoveSpeedDisplay);
}

std::string MoveSpeedView::Describe(const PlayerStats& stats) const {
    return HudText::Percent(stats.MoveSpeed() + 100);
}

} // namespace Game
