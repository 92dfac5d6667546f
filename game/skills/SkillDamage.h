#pragma once

#include "platform/core/Event.h"

namespace Game {

class Enemy;
class SkillBase;

// Every hit a skill lands on an enemy goes through here, so that a run can tell which
// skill did what: the damage asked, what the health really lost, and whether this hit was
// the one that killed. A health takes no damage once it is empty, so of two skills hitting
// one enemy in a frame only the first kills it and only that hit is reported as a kill.
class SkillDamage {
public:
    struct Hit {
        const SkillBase* skill = nullptr;
        const Enemy* enemy = nullptr;
        float asked = 0;
        // What the health lost, never more than it had: overkill is no damage.
        float dealt = 0;
        bool killed = false;
    };

    // Returns what the health lost. An enemy without a health, or one already dead, takes
    // nothing and nothing is reported.
    static float Deal(const SkillBase& skill, Enemy& enemy, float amount);

    static Platform::Event<const Hit&>& OnHit();
};

} // namespace Game
