#pragma once

#include "platform/physics/PairContact.h"

class btCapsuleShape;
class btSphereShape;
class btTransform;

namespace Platform {

// The exact contact of a capsule (A) and a sphere (B): the sphere's centre against the
// capsule's axis segment, both rounded by their radii.
struct CapsuleSphereContact {
    static PairContact Between(const btCapsuleShape& capsule, const btTransform& capsulePose,
                               const btSphereShape& sphere, const btTransform& spherePose);
};

} // namespace Platform
