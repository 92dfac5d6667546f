#include "game/player/PlayerHealth.h"

#include "game/player/PlayerStats.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace Game {

void PlayerHealth::Setup(std::shared_ptr<PlayerStats> stats) {
    _stats = std::move(stats);
}

void PlayerHealth::TakeDamage(float value) {
    if (!_stats) {
        // Without the hero's stats there is nothing to roll against: take the hit plainly
        // rather than fail, and say once why the hero ignores its armor and miss chance.
        if (!_reportedMissingStats) {
            _reportedMissingStats = true;
            LogError("it has no stats (no Player set it up); hits ignore armor and miss chance.");
        }
        BaseHealth::TakeDamage(value);
        return;
    }
    if (Dodges()) {
        return;
    }
    // The reduction is already a fraction of the hit; negative armor never makes a hit hurt more.
    float factor = std::clamp(1.0f - _stats->DamageReducePercent(), 0.0f, 1.0f);
    BaseHealth::TakeDamage(factor * value);
}

bool PlayerHealth::Dodges() const {
    // One draw per hit, whatever the chance, so a seeded run replays the same hits. A
    // chance of m percent dodges a share of m / 100: none at 0, and every hit at 100,
    // which the comparison alone cannot promise, since the draw can reach 100 itself.
    float roll = Platform::Random::Range(0.0f, FullMissChance);
    float chance = _stats->Miss();
    return chance >= FullMissChance || roll < chance;
}

} // namespace Game
