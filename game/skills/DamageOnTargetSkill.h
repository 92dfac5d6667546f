#pragma once

#include "game/skills/IDamagableSkill.h"
#include "game/skills/SkillBase.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineScheduler.h"

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace Platform {
class Collider;
class ParticleSystem;
} // namespace Platform

namespace Game {

class Enemy;
class SeparateTrigger;

// Burns the nearest enemy in its view volume with a beam from the hero's left eye, at a
// rate per second, for as long as any enemy is in view; everything on the beam's line
// burns with it.
class DamageOnTargetSkill : public SkillBase, public IDamagableSkill {
public:
    static constexpr std::string_view ContentName = "DamageOnTargetSkill";
    static void Bind(Platform::MethodBinder<DamageOnTargetSkill>& bind);
    static constexpr float DefaultDamagePerSecond = 50;
    static constexpr float BeamLength = 100;
    // Closer than this the eye and the target are one point, which gives no direction.
    static constexpr float MinAimDistance = 0.00001f;

    Enemy* CurrentTarget() const { return _currentTarget.Get(); }
    float CurrentDamage() const override { return _currentDamage; }
    void IncreaseDamage(float value) override { _currentDamage += value; }
    // The enemies in view, in the order they entered; one entry per body that entered.
    const std::vector<Platform::Ref<Enemy>>& EnemiesInView() const { return _enemiesInView; }

    // The unit vector from `from` to `to`, or zero when they are one point.
    static glm::vec3 AimDirection(const glm::vec3& from, const glm::vec3& to);

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnViewTriggerEnter(Platform::Collider& other);
    void OnViewTriggerExit(Platform::Collider& other);
    void TryStartAttacking();
    Platform::Routine Attacking();
    void DropGone();
    Enemy* NearestInView() const;
    void Burn(Enemy& target);
    void RemoveFirst(const Enemy* enemy);
    glm::vec3 EyePosition();
    void StopAttack();

    Platform::Ref<Enemy> _currentTarget;
    float _currentDamage = DefaultDamagePerSecond;
    Platform::Ref<Platform::ParticleSystem> _hitParticle;
    Platform::Ref<Platform::Transform> _character;
    Platform::Ref<SeparateTrigger> _viewTrigger;
    float _baseDamagePerSecond = DefaultDamagePerSecond;
    std::vector<Platform::Ref<Enemy>> _enemiesInView;
    Platform::RoutineHandle _attackingRoutine;
    bool _isAttacking = false;
    bool _warnedNoEye = false;
};

} // namespace Game
