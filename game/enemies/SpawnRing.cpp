/*
 * Picks a random point on a ring by rejection: each draw takes an angle and a distance, snaps to
 * the navigation mesh and is kept only if it still lies in the ring.
 */
#include "game/enemies/SpawnRing.h"

#include "platform/core/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshHit.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace Game {

std::optional<glm::vec3> SpawnRing::Draw(const glm::vec3& center, float minDistance, float maxDistance) {
    // The search never reaches farther than the outer radius: a maxDistance of 2 gives 2 instead
    // of 4, a negative one gives 0.
    const float snap = std::min(SnapDistance, std::max(maxDistance, 0.0f));
    for (int i = 0; i < MaxDraws; ++i) {
        float angle = glm::radians(Platform::Random::Range(0.0f, 360.0f));
        float distance = Platform::Random::Range(minDistance, maxDistance);
        glm::vec3 drawn(center.x + distance * std::sin(angle), center.y,
                        center.z + distance * std::cos(angle));
        Platform::NavMeshHit hit;
        if (!Platform::NavMesh::SamplePosition(drawn, snap, hit)) {
            continue;
        }
        // Snapping moves the point, so its distance is measured again: with radii 10 and 15, a
        // draw at 11 that lands at 8 is rejected.
        float flat = std::hypot(hit.position.x - center.x, hit.position.z - center.z);
        if (flat >= minDistance && flat <= maxDistance) {
            return hit.position;
        }
    }
    return std::nullopt;
}

} // namespace Game
