/*
 * Prints the armor stat as a plain number and prints it again whenever the armor changes.
 */
#include "game/ui/ArmorView.h"

#include "game/player/PlayerStats.h"

#include <string>

namespace Game {

void ArmorView::Watch(PlayerStats& stats) {
    stats.OnArmorCountChanged.Subscribe(this, &ArmorView::UpdateArmorDisplay);
}

std::string ArmorView::Describe(const PlayerStats& stats) const {
    return std::to_string(stats.Armor());
}

} // namespace Game
