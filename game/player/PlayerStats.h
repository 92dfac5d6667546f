#pragma once

#include "platform/core/Event.h"

#include <cstdint>

namespace Game {

// The hero's upgradeable stats. Skills raise them through the three Add operations;
// views and the hero's mover listen to the events.
class PlayerStats {
public:
    // Raised by AddArmor; listeners read Armor and DamageReducePercent.
    Platform::Event<> OnArmorCountChanged;
    // Raised by AddMiss, even when the clamp kept the value; listeners read Miss.
    Platform::Event<> OnMissCountChanged;
    // Raised by AddMoveSpeed; listeners read MoveSpeed.
    Platform::Event<> OnMoveSpeedCountChanged;

    int32_t Armor() const { return _armor; }
    // Chance in percent to avoid a hit, within [0, 100].
    float Miss() const { return _miss; }
    // Bonus in percent over the normal speed; 0 is normal speed.
    float MoveSpeed() const { return _moveSpeed; }

    // A fraction in (-1, 1), not a percentage: 0.375 at 10 armor.
    float DamageReducePercent() const;

    void AddArmor(int32_t value);
    void AddMiss(float value);
    void AddMoveSpeed(float value);

private:
    int32_t _armor = 0;
    float _miss = 0;
    float _moveSpeed = 0;
    float _armorFormulaFactor = 0.06f;
};

} // namespace Game
