#pragma once

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace Platform {

// The deepest point of two convex shapes A and B, as Bullet's manifolds hold it: the
// normal points from B towards A, the point lies on B's surface, and A's point is
// `pointOnB + normalOnB * distance`. The distance is negative while they overlap.
struct PairContact {
    btVector3 normalOnB{0, 1, 0};
    btVector3 pointOnB{0, 0, 0};
    btScalar distance = 0;

    // A contact found in a box's own frame (normal and point there), placed where the box is.
    static PairContact InFrame(const btTransform& frame, const btVector3& normal, const btVector3& point,
                               btScalar distance) {
        return {frame.getBasis() * normal, frame(point), distance};
    }

    // The same contact with A and B exchanged.
    PairContact Swapped() const { return {-normalOnB, pointOnB + normalOnB * distance, distance}; }
};

} // namespace Platform
