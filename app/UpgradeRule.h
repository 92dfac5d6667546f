#pragma once

#include <string>
#include <vector>

namespace Game {
class SkillBase;
}

// How the autopilot picks among the upgrade panel's offers, in words a reader can check:
//  1. While the hero has no skill that deals damage, the first offer that deals damage.
//  2. Otherwise what its last two minutes lacked: hurt (it lost at least a third of its
//     health over them) wants defence (armor, miss chance, health); else it wants
//     damage, for damage is what lets a run grow.
//  3. Among the offers that fit, a skill it already has before a new one (an upgrade
//     deepens what works), then the panel's order.
//  4. When no offer fits the need, one that fits the other; else the first offer.
class UpgradeRule {
public:
    enum class Need { Damage, Defence };

    struct Offer {
        bool dealsDamage = false; // the skill attacks, or its next level raises its damage
        bool defends = false;     // its next level raises armor, miss chance or health
        bool owned = false;
        // Units from the hero at which the skill hits best, by its kind; 0 when it deals no
        // damage.
        float reach = 0;
    };

    struct Recent {
        float healthLostShare = 0; // health lost over the window, over the maximum
    };

    // Health lost over the window, as a share of the maximum, that counts as hurt.
    static constexpr float HurtShare = 1.0f / 3.0f;
    // Where skills of each kind hit: around the hero (aura, orbiting parts) a step off
    // its flanks; dropped or fired straight on (bombs, shards), a little farther; aimed
    // at a target in a radius or ahead (shooters, beam, shield, hammer), well inside it.
    static constexpr float CloseReach = 2.2f;
    static constexpr float DroppedReach = 3.0f;
    static constexpr float AimedReach = 4.5f;
    // Game seconds the rule looks back over.
    static constexpr double WindowSeconds = 120.0;

    static Offer Describe(const Game::SkillBase& skill);
    static Need WhatWasLacking(const Recent& recent);
    // The index of the offer to take; 0 when there are none.
    static size_t Choose(const std::vector<Offer>& offers, bool ownsDamage, const Recent& recent);
};
