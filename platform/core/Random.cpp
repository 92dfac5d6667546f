/*
 * Draws all values from one shared engine, so a draw made anywhere shifts what later calls return.
 */
#include "platform/core/Random.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

void Random::Seed(uint64_t seed) {
    _seed = seed;
    _engine = EngineFor(seed);
}

int Random::Range(int min, int max) {
    // An empty range uses no draw, so the sequence stays where it was.
    if (max <= min) {
        return min;
    }
    // The distribution includes both ends, hence max - 1: Range(2, 5) gives 2, 3 or 4.
    std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(dist(_engine));
}

float Random::Value() {
    // Divide by the largest draw so that both 0 and 1 are reachable.
    return static_cast<float>(static_cast<double>(_engine()) / static_cast<double>(std::mt19937::max()));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points outside the ball are redrawn, not scaled inward, which keeps the spread even.
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float len = glm::length(p);
        // Dividing by a length at or near zero gives no usable direction.
        if (len > 1e-4f) {
            return p / len;
        }
    }
}

} // namespace Platform
