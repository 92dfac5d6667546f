/*
 * Prints the miss stat as a percentage and prints it again whenever that stat reports a change.
 */
#include "game/ui/MissView.h"

#include "game/player/PlayerStats.h"
#include "game/ui/HudText.h"

#include <string>

namespace Game {

void MissView::Watch(PlayerStats& stats) {
    stats.OnMissCountChanged.Subscribe(this, &MissView::UpdateMissDisplay);
}

std::string MissView::Describe(const PlayerStats& stats) const {
    return HudText::Percent(stats.Miss());
}

} // namespace Game
