#pragma once

#include <glm/vec3.hpp>

namespace Platform {

class Transform;

// Turns the head (and the neck with it) so the face (+z of the head) looks toward a
// point. The neck takes half of the turn and the head the rest.
class LookAtIk {
public:
    // The furthest a face turns from where the pose points it.
    static constexpr float MaxTurnDegrees = 90;

    // `weight` is the share of the turn toward the target: 0 leaves the pose, 1 faces it.
    // Without a neck the head turns alone.
    static void Solve(Transform* neck, Transform& head, const glm::vec3& target, float weight);
};

} // namespace Platform
