#pragma once

#include "game/skills/ProjectileBase.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

#include <string_view>

namespace Game {

class Enemy;
class SmartParticle;

// Flies in a straight line to one enemy, following it as it moves, and hits it on arrival:
// the flight takes its start distance over the speed, whatever the enemy does meanwhile.
class ProjectileToTarget : public ProjectileBase {
public:
    static constexpr std::string_view ContentName = "ProjectileToTarget";
    // Aim this far above the enemy's feet.
    static constexpr float AimLift = 1;
    // Closer than this the projectile is already there: the flight time would divide by
    // nothing.
    static constexpr float ArriveDistance = 0.001f;

    // Ends any flight under way and flies at `enemy`; the damage given here is the hit's.
    void MoveTo(Enemy* enemy, float damage);

    float Speed() const { return _speed; }

    void Reflect(Platform::Fields& f) override;

private:
    Platform::Routine MovingTo(Platform::Ref<Enemy> enemy, float damage);
    void Arrive(Enemy* enemy, float damage);

    Platform::Ref<SmartParticle> _smartParticle;
    float _speed = 30;
};

} // namespace Game
