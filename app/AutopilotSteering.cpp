#include "AutopilotSteering.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace {
// How the terms of a way's score weigh against each other: danger dominates, a pickup
// pulls, and the last way chosen is kept a little so the hero does not dither.
constexpr float DangerWeight = 4.0f;
constexpr float EngageWeight = 1.0f;
constexpr float HuntWeight = 1.0f;
constexpr float ExperienceWeight = 1.5f;
constexpr float HeartWeight = 3.0f;
constexpr float KeepWeight = 0.3f;
constexpr float CentreWeight = 2.0f;
constexpr float BlockedPenalty = 100.0f;
// How much of the hero's run an enemy is taken to cover in the same time; while
// fighting, less, for the hero runs past a crowd's edge rather than from it.
constexpr float EnemyReachShare = 0.5f;
constexpr float FightingReachShare = 0.3f;
// How far the engaged distance may stray from the fighting range, in units.
constexpr float EngageSpread = 1.0f;
// Terms below e^-Negligible are left out, and with them the cost of their exponentials:
// most of a crowd is far from any one point.
constexpr float Negligible = 9.0f;
// Beyond the fighting range by this much nobody is engaged, and the hero seeks the
// nearest enemy.
constexpr float HuntBeyond = 3.0f;

// A pull toward the nearest of `points`, fading with distance.
float Pull(const std::vector<glm::vec2>& points, glm::vec2 hero, glm::vec2 direction) {
    float best = 0;
    for (glm::vec2 point : points) {
        glm::vec2 to = point - hero;
        float distance = glm::length(to);
        if (distance < 1e-3f) {
            continue;
        }
        float pull = glm::dot(direction, to / distance) / (1.0f + 0.1f * distance);
        best = std::max(best, pull);
    }
    return best;
}

bool AnyWithin(const std::vector<glm::vec2>& points, glm::vec2 hero, float radius) {
    return std::any_of(points.begin(), points.end(),
                       [&](glm::vec2 point) { return glm::distance(point, hero) <= radius; });
}
} // namespace

glm::vec2 AutopilotSteering::DirectionAt(int index) {
    float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(index) / Directions;
    return {std::cos(angle), std::sin(angle)};
}

float AutopilotSteering::Danger(const WorldView& view, glm::vec2 direction) {
    bool fighting = view.fightingRange > 0;
    float danger = 0;
    const float spreadUnits = fighting ? ContactSpread : DangerSpread;
    const float spread = 2.0f * spreadUnits * spreadUnits;
    const float reachShare = fighting ? FightingReachShare : EnemyReachShare;
    for (int step = 1; step <= LookAheadSteps; ++step) {
        float seconds = LookAheadSeconds * static_cast<float>(step) / LookAheadSteps;
        glm::vec2 at = view.hero + direction * view.heroSpeed * seconds;
        // An enemy closes in while the hero runs: a point counts as near it when the enemy
        // could be there by then. Nearer moments weigh more.
        float reach = reachShare * view.heroSpeed * seconds;
        float weight = 1.0f / static_cast<float>(step);
        for (glm::vec2 enemy : view.enemies) {
            float gap = std::max(0.0f, glm::length(at - enemy) - reach);
            if (gap * gap < Negligible * spread) {
                danger += weight * std::exp(-gap * gap / spread);
            }
        }
    }
    return danger;
}

float AutopilotSteering::Engagement(const WorldView& view, glm::vec2 direction) {
    if (view.fightingRange <= 0) {
        return 0;
    }
    const float spread = 2.0f * EngageSpread * EngageSpread;
    float engaged = 0;
    for (int step = 1; step <= EngageSteps; ++step) {
        float seconds = LookAheadSeconds * static_cast<float>(step) / LookAheadSteps;
        glm::vec2 at = view.hero + direction * view.heroSpeed * seconds;
        float here = 0;
        for (glm::vec2 enemy : view.enemies) {
            float off = glm::length(at - enemy) - view.fightingRange;
            if (off * off < Negligible * spread) {
                here += std::exp(-off * off / spread);
            }
        }
        engaged += std::min(here, EngageCap) / static_cast<float>(step);
    }
    return engaged;
}

glm::vec2 AutopilotSteering::Choose(const WorldView& view, const std::vector<bool>& blocked,
                                    glm::vec2 previous) {
    glm::vec2 best = previous;
    float bestScore = -1e30f;
    float fromCentre = glm::length(view.hero);
    bool hunting =
        view.fightingRange > 0 && !AnyWithin(view.enemies, view.hero, view.fightingRange + HuntBeyond);
    for (int i = 0; i < Directions; ++i) {
        glm::vec2 direction = DirectionAt(i);
        float score = -DangerWeight * Danger(view, direction);
        score += EngageWeight * Engagement(view, direction);
        if (hunting) {
            score += HuntWeight * Pull(view.enemies, view.hero, direction);
        }
        score += ExperienceWeight * Pull(view.experience, view.hero, direction);
        if (view.health < HurtBelow) {
            score += HeartWeight * (1.0f - view.health) * Pull(view.hearts, view.hero, direction);
        }
        score += KeepWeight * glm::dot(direction, previous);
        if (fromCentre > ComfortRadius) {
            score -= CentreWeight * (fromCentre - ComfortRadius) / ComfortRadius *
                     glm::dot(direction, view.hero / fromCentre);
        }
        if (static_cast<size_t>(i) < blocked.size() && blocked[static_cast<size_t>(i)]) {
            score -= BlockedPenalty;
        }
        if (score > bestScore) {
            bestScore = score;
            best = direction;
        }
    }
    return best;
}
