#pragma once

namespace Game {

// A skill that deals damage: per hit, or per second for the skills that burn continuously.
class IDamagableSkill {
public:
    virtual ~IDamagableSkill() = default;

    virtual float CurrentDamage() const = 0;
    // Raises the damage; each skill has its own arithmetic, and damage has no bound.
    virtual void IncreaseDamage(float value) = 0;
};

} // namespace Game
