#pragma once

#include "game/skills/IDamagableSkill.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/SkillBase.h"
#include "platform/physics/LayerMask.h"
#include "platform/routines/Routine.h"

#include <string_view>
#include <vector>

namespace Game {

class Enemy;
class Player;
class ProjectileToTarget;

// Points the skill's hand at the nearest enemy around the hero and fires a homing
// projectile from that hand. The hand is the right one for a right-hand skill, the left
// one otherwise.
class ProjectileShooterToTarget : public SkillBase, public IIntervalSkill, public IDamagableSkill {
public:
    static constexpr std::string_view ContentName = "ProjectileShooterToTarget";
    static void Bind(Platform::MethodBinder<ProjectileShooterToTarget>& bind);
    static constexpr float MinInterval = 0.1f;
    // Seconds between two looks while nothing is in reach.
    static constexpr float RetrySeconds = 0.1f;

    float CurrentInterval() const override { return _currentInterval; }
    void ReduceInterval(float value) override;
    float CurrentDamage() const override { return _currentDamage; }
    void IncreaseDamage(float value) override;

    // Every enemy with a collider in reach, once per collider, in the query's order.
    std::vector<Enemy*> GetEnemiesInView() const;
    Enemy* ClosestEnemy() const { return _closestEnemy.Get(); }
    bool UsesRightHand() const;

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::Routine Shooting();
    void SetIkTargetForHand(Platform::Transform* target) const;
    Platform::Transform* GetHandPivot() const;
    void Shoot(Enemy& target);

    float _currentInterval = 2;
    float _currentDamage = 50;
    Platform::Ref<Game::Player> _player;
    Platform::Ref<ProjectileToTarget> _projectileTemplate;
    Platform::LayerMask _layer;
    float _enemyDetectRadius = 5;
    float _baseInterval = 2;
    float _baseDamage = 50;
    Platform::Ref<Enemy> _closestEnemy;
};

} // namespace Game
