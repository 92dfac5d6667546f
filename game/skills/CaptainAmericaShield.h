#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/routines/Routine.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <string_view>

namespace Platform {
class Fields;
class ParticleSystem;
} // namespace Platform

namespace Game {

class Enemy;
class SkillBase;

// The thrown shield: it flies to an enemy, hits it, and hops on to the nearest other enemy
// around it until the throw's hits are spent or nobody is left; then it rests where it
// stopped until its skill calls it back.
class CaptainAmericaShield : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "CaptainAmericaShield";
    // The shield aims this far above an enemy's feet, at its body.
    static constexpr glm::vec3 TargetLift{0, 1, 0};
    // A hop shorter than this has no length to measure progress by: it arrives at the
    // first step in which time moves, and never while the game is paused.
    static constexpr float MinHopDistance = 0.001f;

    // True from the start of a throw until its chain of hits ends.
    bool IsMoving() const { return _isMoving; }
    float Damage() const { return _damage; }
    int32_t MaxBounces() const { return _maxBounces; }

    void SetDamage(float damage) { _damage = damage; }
    void SetMaxBounces(int32_t maxBounces) { _maxBounces = maxBounces; }
    // The skill the hits are counted for; a shield thrown by nobody hits in its own name.
    void SetThrower(const SkillBase* skill);
    // Starts a chain at `enemy`, dropping whatever flight was under way.
    void Attack(Enemy& enemy);

    void Reflect(Platform::Fields& f) override;

protected:
    void OnDisable() override;

private:
    Platform::Routine Moving(Platform::Ref<Enemy> enemy);
    // Whether the hop's enemy is still the one it set out for: not freed, not back in its
    // pool (a pooled body comes back as a new enemy somewhere else), not dead.
    bool TargetStands(const Enemy& enemy) const;
    void EndHop(Enemy* enemy);
    void Hit(Enemy& enemy);
    void AttackClosestEnemy(const Enemy* visited);
    void EndChain();
    void Watch(Enemy& enemy);
    void Unwatch();

    bool _isMoving = false;
    float _speed = 3;
    float _radiusForClosestEnemy = 5;
    float _rotateSpeed = 500;
    Platform::LayerMask _enemyMask;
    Platform::Ref<Platform::ParticleSystem> _particle;
    int32_t _maxBounces = 3;
    float _damage = 1;
    float _numberOfBounces = 0;

    Platform::Ref<const SkillBase> _thrower;
    Platform::Ref<Enemy> _watched;
    Platform::EventToken _diedToken;
    Platform::EventToken _vanishedToken;
    // Set once the watched enemy died or went back to its pool: its body may already be
    // another enemy's, whatever its health says.
    bool _watchedGone = false;
};

} // namespace Game
