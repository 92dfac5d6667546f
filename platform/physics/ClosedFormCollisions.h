#pragma once

#include "platform/physics/ClosedFormAlgorithm.h"

class btCollisionConfiguration;
class btCollisionDispatcher;

namespace Platform {

// Puts the closed forms of the shape pairs a horde is made of in place of Bullet's
// general convex path in a dispatcher, for as long as it lives. Bullet already has its
// own for spheres with spheres, boxes with boxes and capsules with capsules; the one it
// has for spheres with boxes is off in its default configuration.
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
