/*
 * Connects three contact functions to a Bullet dispatcher. The constructor builds one create
 * function per shape pair, then registers it under both orders of the two types. The dispatcher
 * keeps pointers to these members, so this object must live as long as the dispatcher may create
 * algorithms through them.
 */
#include "platform/physics/ClosedFormCollisions.h"

#include "platform/physics/CapsuleBoxContact.h"
#include "platform/physics/CapsuleSphereContact.h"
#include "platform/physics/SphereBoxContact.h"

#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <initializer_list>

namespace Platform {

namespace {

// Between is a template argument, so each instance is a plain function that fits Finder. The casts
// are unchecked: A and B must match the lead and other types given to the same CreateFunc.
template <class A, class B,
          PairContact (*Between)(const A&, const btTransform&, const B&, const btTransform&)>
PairContact Find(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    return Between(*static_cast<const A*>(a.getCollisionShape()), a.getWorldTransform(),
                   *static_cast<const B*>(b.getCollisionShape()), b.getWorldTransform());
}

} // namespace

ClosedFormCollisions::ClosedFormCollisions(btCollisionDispatcher& dispatcher,
                                           btCollisionConfiguration& configuration)
    : _capsuleSphere(CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                     &Find<btCapsuleShape, btSphereShape, &CapsuleSphereContact::Between>, configuration),
      _capsuleBox(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                  &Find<btCapsuleShape, btBoxShape, &CapsuleBoxContact::Between>, configuration),
      _sphereBox(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                 &Find<btSphereShape, btBoxShape, &SphereBoxContact::Between>, configuration) {
    for (ClosedFormAlgorithm::CreateFunc* func : {&_capsuleSphere, &_capsuleBox, &_sphereBox}) {
        dispatcher.registerCollisionCreateFunc(func->leadType, func->otherType, func);
        // The dispatcher looks types up in order, so without this line a box paired with a sphere
        // would still get Bullet's algorithm.
        dispatcher.registerCollisionCreateFunc(func->otherType, func->leadType, func);
    }
}

} // namespace Platform
