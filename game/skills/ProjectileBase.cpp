/*
 * Gives projectiles their shared hit handling: finding the enemy behind a collider and dealing
 * damage on behalf of the skill that fired.
 */
#include "game/skills/ProjectileBase.h"
#include "game/skills/SkillContact.h"

#include "game/enemies/Enemy.h"
#include "game/player/BaseHealth.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillDamage.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace Game {

void ProjectileBase::Reflect(Platform::Fields& /*f*/) {}

void ProjectileBase::SetSkill(const SkillBase* skill) {
    _skill = skill;
}

Enemy* ProjectileBase::EnemyOf(const Platform::Collider& collider) {
    return SkillContact::EnemyOf(collider);
}

void ProjectileBase::DealDamage(Enemy& enemy, float amount) const {
    if (const SkillBase* skill = _skill.Get()) {
        SkillDamage::Deal(*skill, enemy, amount);
        return;
    }
    // Reached when no skill was set or its reference has become empty; the damage then goes
    // straight to the enemy's health, if it has one.
    if (BaseHealth* health = enemy.Health()) {
        health->TakeDamage(amount);
    }
}

} // namespace Game
