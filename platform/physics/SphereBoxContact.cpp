#include "platform/physics/SphereBoxContact.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btTransform.h>

namespace Platform {

namespace {

// Below this squared distance from the inner box the centre counts as inside it; a
// direction from so near is not to be trusted.
constexpr btScalar Reaching = btScalar(1e-12);

} // namespace

PairContact SphereBoxContact::Between(const btSphereShape& sphere, const btTransform& spherePose,
                                      const btBoxShape& box, const btTransform& boxPose) {
    btVector3 center = boxPose.invXform(spherePose.getOrigin());
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    btScalar margin = box.getMargin();
    btScalar rounding = sphere.getRadius() + margin;
    btVector3 onBox = center;
    onBox.setMax(-half);
    onBox.setMin(half);
    btVector3 apart = center - onBox;
    btScalar apart2 = apart.length2();
    btVector3 normal(0, 0, 0);
    btVector3 point;
    btScalar distance;
    if (apart2 > Reaching) {
        btScalar length = btSqrt(apart2);
        normal = apart / length;
        distance = length - rounding;
        point = onBox + normal * margin;
    } else {
        // Out through the nearest face; a centre midway between two leaves by the first.
        int face = 0;
        btScalar depth = BT_LARGE_FLOAT;
        for (int i = 0; i < 3; ++i) {
            btScalar d = half[i] - btFabs(center[i]);
            if (d < depth) {
                depth = d;
                face = i;
            }
        }
        normal[face] = center[face] < 0 ? -1 : 1;
        distance = -(depth + rounding);
        point = center + normal * (depth + margin);
    }
    return PairContact::InFrame(boxPose, normal, point, distance);
}

} // namespace Platform
