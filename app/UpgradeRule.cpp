/*
 * Picks an upgrade in two stages. Describe boils a skill down to an Offer from its type and the
 * actions of its next level; Choose then works on the offers alone, asking WhatWasLacking which
 * need comes first.
 */
#include "UpgradeRule.h"

#include "game/skills/AuraDamage.h"
#include "game/skills/IDamagableSkill.h"
#include "game/skills/ProjectileSpawner.h"
#include "game/skills/RotatePartsAroundSkill.h"
#include "game/skills/SkillBase.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {
// The current level is also the index of the next level's entry: at level 2 it reads levels[2],
// the third. A skill past its last entry matches nothing. Names match by substring, so a method
// fits when it contains one of the words anywhere.
bool CallsAny(const Game::SkillBase& skill, std::initializer_list<std::string_view> methods) {
    const auto& levels = skill.LevelUps();
    size_t next = static_cast<size_t>(std::max(skill.Level(), 0));
    if (next >= levels.size()) {
        return false;
    }
    for (const auto& entry : levels[next].Actions().Entries()) {
        for (std::string_view method : methods) {
            if (entry.method.find(method) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// The close kinds are tested first, and whatever matches no listed type counts as aimed.
float ReachOf(const Game::SkillBase& skill) {
    if (dynamic_cast<const Game::AuraDamage*>(&skill) != nullptr ||
        dynamic_cast<const Game::RotatePartsAroundSkill*>(&skill) != nullptr) {
        return UpgradeRule::CloseReach;
    }
    if (dynamic_cast<const Game::ProjectileSpawner*>(&skill) != nullptr) {
        return UpgradeRule::DroppedReach;
    }
    return UpgradeRule::AimedReach;
}
} // namespace

UpgradeRule::Offer UpgradeRule::Describe(const Game::SkillBase& skill) {
    Offer offer;
    offer.dealsDamage = dynamic_cast<const Game::IDamagableSkill*>(&skill) != nullptr ||
                        CallsAny(skill, {"IncreaseDamage", "ReduceInterval"});
    offer.defends = CallsAny(skill, {"Armor", "Miss", "Health"});
    offer.owned = skill.IsActive() || skill.Level() > 0;
    offer.reach = offer.dealsDamage ? ReachOf(skill) : 0;
    return offer;
}

UpgradeRule::Need UpgradeRule::WhatWasLacking(const Recent& recent) {
    if (recent.healthLostShare >= HurtShare) {
        return Need::Defence;
    }
    return Need::Damage;
}

size_t UpgradeRule::Choose(const std::vector<Offer>& offers, bool ownsDamage, const Recent& recent) {
    // Goes through the panel twice, owned offers first: if offer 0 is new, offer 1 is owned and
    // both fit, it returns 1.
    auto first = [&offers](auto fits) -> std::optional<size_t> {
        for (bool owned : {true, false}) {
            for (size_t i = 0; i < offers.size(); ++i) {
                if (offers[i].owned == owned && fits(offers[i])) {
                    return i;
                }
            }
        }
        return std::nullopt;
    };
    // Ownership is ignored here. When no offer deals damage, the choice falls through to the needs
    // below.
    if (!ownsDamage) {
        for (size_t i = 0; i < offers.size(); ++i) {
            if (offers[i].dealsDamage) {
                return i;
            }
        }
    }
    Need need = WhatWasLacking(recent);
    // Tries the pressing need, then the other one. A lost share of 0.4 is above one third, so
    // defence goes first, and damage is tried if no offer defends.
    for (Need wanted : {need, need == Need::Defence ? Need::Damage : Need::Defence}) {
        auto fits = [wanted](const Offer& offer) {
            return wanted == Need::Defence ? offer.defends : offer.dealsDamage;
        };
        if (auto chosen = first(fits)) {
            return *chosen;
        }
    }
    // An empty list ends here too, so the caller must check for offers before using the index.
    return 0;
}
