#pragma once

#include "platform/physics/LayerMask.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Game {

class Enemy;

// The enemies whose colliders a sphere touches, nearest first. An enemy wears more than
// one collider (its body and its reach), so each enemy is listed once, where its first
// collider put it; equal distances keep the order the physics reported them in.
class NearbyEnemies {
public:
    static std::vector<Enemy*> Around(const glm::vec3& center, float radius, Platform::LayerMask mask,
                                      const Enemy* except = nullptr);
};

} // namespace Game
