/*
 * Turns a physics sphere query into a list of distinct enemies sorted by distance, leaving out
 * `except` when one is given.
 */
#include "game/skills/NearbyEnemies.h"

#include "game/enemies/Enemy.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Game {

std::vector<Enemy*> NearbyEnemies::Around(const glm::vec3& center, float radius, Platform::LayerMask mask,
                                          const Enemy* except) {
    std::vector<Enemy*> found;
    for (Platform::Collider* collider : Platform::Physics::OverlapSphere(center, radius, mask)) {
        Enemy* enemy = collider->GetComponent<Enemy>();
        if (enemy != nullptr && enemy != except &&
            std::find(found.begin(), found.end(), enemy) == found.end()) {
            found.push_back(enemy);
        }
    }
    // Distance is measured to the enemy's own position, not to the collider that was touched, so
    // with radius 5 an enemy standing 5.4 away can still be listed if its collider reaches inside.
    std::stable_sort(found.begin(), found.end(), [&center](const Enemy* a, const Enemy* b) {
        return glm::distance(center, a->GetTransform()->Position()) <
               glm::distance(center, b->GetTransform()->Position());
    });
    return found;
}

} // namespace Game
