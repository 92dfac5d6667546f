#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string_view>

namespace Platform {
class Collider;
class Fields;
} // namespace Platform

namespace Game {

class Enemy;
class SkillBase;

// A short-lived shot cloned by a projectile skill and destroyed once it has done its work.
// It remembers the skill that fired it so that each hit is counted for that skill.
class ProjectileBase : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "ProjectileBase";

    void SetDamage(float damage) { _damage = damage; }
    float Damage() const { return _damage; }
    // The skill whose hits these are; a projectile without one still hurts, uncounted.
    void SetSkill(const SkillBase* skill);
    const SkillBase* Skill() const { return _skill.Get(); }

    void Reflect(Platform::Fields& f) override;

protected:
    // The enemy a collider belongs to, or null for walls, the ground and the hero.
    static Enemy* EnemyOf(const Platform::Collider& collider);
    void DealDamage(Enemy& enemy, float amount) const;

    float _damage = 1;

private:
    Platform::Ref<const SkillBase> _skill;
};

} // namespace Game
