#pragma once

#include "platform/physics/ClosedFormAlgorithm.h"

class btCollisionConfiguration;
class btCollisionDispatcher;

namespace Platform {

// Puts the closed forms of the shape pairs a horde is made of in place of Bullet's
// general convex algorithm in a dispatcher, for as long as it lives. That algorithm runs
// GJK, and EPA once they overlap, for capsules and spheres with boxes (Bullet's own
// sphere-box algorithm is off in its default configuration). It has closed forms of its
// own for capsules with capsules and with spheres; the one here for capsules with
// spheres saves only its wrapping, about a third of the cost, on pairs a horde has by
// the thousand. Spheres with spheres and boxes with boxes have Bullet's own algorithms.
class ClosedFormCollisions {
public:
    ClosedFormCollisions(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);
    ClosedFormCollisions(const ClosedFormCollisions&) = delete;
    ClosedFormCollisions& operator=(const ClosedFormCollisions&) = delete;

private:
    ClosedFormAlgorithm::CreateFunc _capsuleSphere;
    ClosedFormAlgorithm::CreateFunc _capsuleBox;
    ClosedFormAlgorithm::CreateFunc _sphereBox;
};

} // namespace Platform
