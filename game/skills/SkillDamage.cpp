/*
 * Applies a skill's damage to an enemy's health and announces the measured loss through one event
 * shared by all skills.
 */
#include "game/skills/SkillDamage.h"

#include "game/enemies/Enemy.h"
#include "game/player/BaseHealth.h"

#include <algorithm>

namespace Game {

float SkillDamage::Deal(const SkillBase& skill, Enemy& enemy, float amount) {
    BaseHealth* health = enemy.Health();
    if (health == nullptr || health->CurrentHealth() <= 0) {
        return 0;
    }
    float before = health->CurrentHealth();
    health->TakeDamage(amount);
    float after = health->CurrentHealth();
    // With 5 health left and 20 asked, an end value of 0 or -15 alike reports 5 dealt and a kill.
    Hit hit{&skill, &enemy, amount, before - std::max(after, 0.0f), after <= 0};
    OnHit().Raise(hit);
    return hit.dealt;
}

Platform::Event<const SkillDamage::Hit&>& SkillDamage::OnHit() {
    static Platform::Event<const Hit&> event;
    return event;
}

} // namespace Game
