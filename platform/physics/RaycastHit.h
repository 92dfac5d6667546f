/*
 * Holds one ray hit; by default the collider is null and the rest zero.
 */
#pragma once

#include <glm/vec3.hpp>

namespace Platform {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
};

} // namespace Platform
