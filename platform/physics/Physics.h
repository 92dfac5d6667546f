#pragma once

#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Platform {

class Collider;

// Queries of the current physics world. They see every enabled collider, triggers
// included, at its transform's pose of this moment (moved colliders are brought up
// to date first). Overlaps are exact shape tests and come back in the order the
// colliders were enabled; ray hits come sorted by distance, ties in that same order.
// Without a physics world every query finds nothing.
class Physics {
public:
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                LayerMask mask = LayerMask::All());
    // `halfExtents` along the box's own axes, which `rotation` orients.
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                             LayerMask mask = LayerMask::All());
    // Every collider the ray enters within `maxDistance`; a zero direction hits nothing.
    // A ray that starts inside a shape does not hit that shape.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, LayerMask mask = LayerMask::All());
    // The nearest of RaycastAll, if any.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit, LayerMask mask = LayerMask::All());
};

} // namespace Platform
