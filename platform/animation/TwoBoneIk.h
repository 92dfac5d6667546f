#pragma once

#include <glm/vec3.hpp>

namespace Platform {

class Transform;

// Analytic reach of a three-bone limb (upper, lower, end) toward a point: the upper
// and lower bones turn so the end lands on the target, the limb bending in the plane
// it already bends in (or toward `bendHint` when it is straight). A target out of
// reach gets the limb stretched straight toward it.
class TwoBoneIk {
public:
    // Limbs shorter than this, or a target this close to the limb's root, are left alone.
    static constexpr float MinLength = 1e-4f;
    // A fully straight limb has no bend plane; reach stops just short of it.
    static constexpr float MaxStretch = 0.9999f;

    // `weight` 0 leaves the pose, 1 reaches the target; in between the goal moves from
    // where the end is toward the target.
    static void Solve(Transform& upper, Transform& lower, Transform& end, const glm::vec3& target,
                      float weight, const glm::vec3& bendHint);
};

} // namespace Platform
