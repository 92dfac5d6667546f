#pragma once

#include "game/skills/IDamagableSkill.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/SkillBase.h"
#include "platform/physics/LayerMask.h"
#include "platform/routines/Routine.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace Game {

class Enemy;
class ProjectileToTarget;

// Fires a homing projectile at the nearest enemy inside a box that turns with the hero's
// model and lies ahead of it.
class ProjectileShooterForward : public SkillBase, public IIntervalSkill, public IDamagableSkill {
public:
    static constexpr std::string_view ContentName = "ProjectileShooterForward";
    static void Bind(Platform::MethodBinder<ProjectileShooterForward>& bind);
    static constexpr float MinInterval = 0.1f;
    // Seconds between two looks while nothing is in reach.
    static constexpr float RetrySeconds = 0.1f;

    float CurrentInterval() const override { return _currentInterval; }
    void ReduceInterval(float value) override;
    float CurrentDamage() const override { return _currentDamage; }
    void IncreaseDamage(float value) override;

    // The nearest enemy in the box now, or null.
    Enemy* FindTarget() const;

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Platform::Routine Shooting();
    void Shoot(Enemy& target);

    float _currentInterval = 2;
    float _currentDamage = 100;
    Platform::Ref<Platform::Transform> _character;
    Platform::Ref<Platform::Transform> _projectileSpawnPoint;
    Platform::Ref<ProjectileToTarget> _projectileTemplate;
    glm::vec3 _boxCenter{0};
    glm::vec3 _boxSize{1};
    Platform::LayerMask _enemyMask;
    float _baseSpawnInterval = 2;
    float _baseDamage = 100;
};

} // namespace Game
