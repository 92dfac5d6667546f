#include "platform/physics/CapsuleSphereContact.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btTransform.h>

namespace Platform {

PairContact CapsuleSphereContact::Between(const btCapsuleShape& capsule, const btTransform& capsulePose,
                                          const btSphereShape& sphere, const btTransform& spherePose) {
    int up = capsule.getUpAxis();
    btVector3 axis = capsulePose.getBasis().getColumn(up);
    btScalar halfHeight = capsule.getHalfHeight();
    const btVector3& center = spherePose.getOrigin();
    btVector3 toCenter = center - capsulePose.getOrigin();
    btScalar along = btClamped(toCenter.dot(axis), -halfHeight, halfHeight);
    btVector3 onAxis = capsulePose.getOrigin() + axis * along;
    btVector3 apart = onAxis - center;
    btScalar length = apart.length();
    PairContact contact;
    // A centre on the axis has no direction of its own: any one across the axis is as
    // short a way out as another.
    contact.normalOnB =
        length > SIMD_EPSILON ? apart / length : capsulePose.getBasis().getColumn((up + 1) % 3);
    contact.distance = length - capsule.getRadius() - sphere.getRadius();
    contact.pointOnB = center + contact.normalOnB * sphere.getRadius();
    return contact;
}

} // namespace Platform
