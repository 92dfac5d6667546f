#pragma once

namespace Game {

// The three fixed shakes of the level's camera, for the parts below the level that ask
// for them (the hero when it is hurt, an enemy when it is hit, the skills when they
// attack). Only one shake runs at a time; a new one cuts the running one short.
class ICameraShakes {
public:
    virtual ~ICameraShakes() = default;
    virtual void EnemyTakeDamageShake() = 0;
    virtual void AttackShake() = 0;
    virtual void PlayerTakeDamageShake() = 0;
};

} // namespace Game
