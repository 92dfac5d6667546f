#pragma once

#include "platform/physics/PairContact.h"

class btBoxShape;
class btSphereShape;
class btTransform;

namespace Platform {

// The exact contact of a sphere (A) and a box (B), with the box as Bullet's general path
// sees it: its inner box rounded by its margin. The sphere's centre is measured against
// the inner box, so both roundings add up to one radius.
struct SphereBoxContact {
    static PairContact Between(const btSphereShape& sphere, const btTransform& spherePose,
                               const btBoxShape& box, const btTransform& boxPose);
};

} // namespace Platform
