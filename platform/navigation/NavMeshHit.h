/*
 * Holds the result of a nearest-point query, starting as a miss infinitely far away.
 */
#pragma once

#include <glm/vec3.hpp>
#include <limits>

namespace Platform {

struct NavMeshHit {
    glm::vec3 position{std::numeric_limits<float>::infinity()};
    float distance = std::numeric_limits<float>::infinity();
    bool hit = false;
};

} // namespace Platform
