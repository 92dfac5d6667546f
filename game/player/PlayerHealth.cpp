#include "game/player/PlayerHealth.h"

#include "game/player/PlayerStats.h"
#include "platform/core/Log.h"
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
            Platform::Log::Error("PlayerHealth on '" + GetSceneObject()->Name() +
                                 "' has no stats (no Player set it up); hits ignore armor and miss chance.");
        }
        BaseHealth::TakeDamage(value);
        return;
    }
    int roll = Platform::Random::Range(0, 100);
    if (_stats->Miss() >= static_cast<float>(roll)) {
        return;
    }
    float factor = std::clamp(1.0f - _stats->DamageReducePercent() / 100.0f, 0.0f, 1.0f);
    BaseHealth::TakeDamage(factor * value);
}

} // namespace Game
