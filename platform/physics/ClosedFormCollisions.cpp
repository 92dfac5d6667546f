#include "platform/physics/ClosedFormCollisions.h"

#include "platform/physics/CapsuleBoxContact.h"
#include "platform/physics/CapsuleSphereContact.h"

#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <initializer_list>
#include <utility>

namespace Platform {

namespace {

PairContact CapsuleSphere(const btCollisionObjectWrapper& capsule, const btCollisionObjectWrapper& sphere) {
    return CapsuleSphereContact::Between(
        *static_cast<const btCapsuleShape*>(capsule.getCollisionShape()), capsule.getWorldTransform(),
        *static_cast<const btSphereShape*>(sphere.getCollisionShape()), sphere.getWorldTransform());
}

PairContact CapsuleBox(const btCollisionObjectWrapper& capsule, const btCollisionObjectWrapper& box) {
    return CapsuleBoxContact::Between(
        *static_cast<const btCapsuleShape*>(capsule.getCollisionShape()), capsule.getWorldTransform(),
        *static_cast<const btBoxShape*>(box.getCollisionShape()), box.getWorldTransform());
}

} // namespace

ClosedFormCollisions::ClosedFormCollisions(btCollisionDispatcher& dispatcher,
                                           btCollisionConfiguration& configuration)
    : _capsuleSphere(&CapsuleSphere, configuration.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE,
                                                                                   SPHERE_SHAPE_PROXYTYPE)),
      _capsuleBox(&CapsuleBox, configuration.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE,
                                                                             BOX_SHAPE_PROXYTYPE)) {
    for (auto [other, func] :
         {std::pair{SPHERE_SHAPE_PROXYTYPE, &_capsuleSphere}, std::pair{BOX_SHAPE_PROXYTYPE, &_capsuleBox}}) {
        dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, other, func);
        dispatcher.registerCollisionCreateFunc(other, CAPSULE_SHAPE_PROXYTYPE, func);
    }
}

} // namespace Platform
