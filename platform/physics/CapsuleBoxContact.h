#pragma once

#include "platform/physics/PairContact.h"

class btBoxShape;
class btCapsuleShape;
class btTransform;

namespace Platform {

// The exact contact of a capsule (A) and a box (B), with the box as Bullet's general
// path sees it: its inner box rounded by its margin. The capsule's axis segment is
// measured against the inner box, so both roundings add up to one radius.
struct CapsuleBoxContact {
    static PairContact Between(const btCapsuleShape& capsule, const btTransform& capsulePose,
                               const btBoxShape& box, const btTransform& boxPose);
};

} // namespace Platform
