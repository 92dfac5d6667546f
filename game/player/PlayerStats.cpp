/*
 * Changes the hero's stats and raises the matching event after each change, so listeners read the
 * new value.
 */
#include "game/player/PlayerStats.h"

#include <algorithm>
#include <cmath>

namespace Game {

float PlayerStats::DamageReducePercent() const {
    float armor = static_cast<float>(_armor);
    // The absolute value keeps the divisor at 1 or more: 10 armor gives 0.6 / 1.6 = 0.375, and -10
    // gives -0.375.
    return _armorFormulaFactor * armor / (_armorFormulaFactor * std::abs(armor) + 1);
}

void PlayerStats::AddArmor(int32_t value) {
    _armor += value;
    OnArmorCountChanged.Raise();
}

void PlayerStats::AddMiss(float value) {
    _miss = std::clamp(_miss + value, 0.0f, 100.0f);
    OnMissCountChanged.Raise();
}

void PlayerStats::AddMoveSpeed(float value) {
    _moveSpeed += value;
    OnMoveSpeedCountChanged.Raise();
}

} // namespace Game
