/*
 * Runs the narrow phase of a shape pair by asking one function for a single contact and handing it
 * to Bullet. CreateFunc chooses, when the dispatcher needs an algorithm for a pair, between this
 * class and the create functions found in the configuration. An algorithm made here holds one
 * manifold from construction to destruction, and processCollision empties and refills it.
 */
#include "platform/physics/ClosedFormAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <new>

namespace Platform {

ClosedFormAlgorithm::ClosedFormAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, int leadType, Finder find)
    : btActivatingCollisionAlgorithm(ci, body0, body1), _leadType(leadType), _find(find) {
    _manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
}

ClosedFormAlgorithm::~ClosedFormAlgorithm() {
    if (_manifold != nullptr) {
        m_dispatcher->releaseManifold(_manifold);
    }
}

void ClosedFormAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                           btManifoldResult* result) {
    result->setPersistentManifold(_manifold);
    // Without this, points from earlier calls would stay beside the new one, and a pair that moved
    // apart would keep its contact.
    _manifold->clearManifold();
    bool leadFirst = body0->getCollisionShape()->getShapeType() == _leadType;
    // The finder takes the lead shape first, so for a pair that arrives the other way round the
    // arguments are exchanged and the result is swapped back, leaving normalOnB and pointOnB to
    // describe body1.
    PairContact contact = leadFirst ? _find(*body0, *body1) : _find(*body1, *body0).Swapped();
    // A small gap still counts: with a threshold of 0.02, a distance of 0.01 adds a point and 0.03
    // leaves the manifold empty.
    if (contact.distance <= _manifold->getContactBreakingThreshold()) {
        result->addContactPoint(contact.normalOnB, contact.pointOnB, contact.distance);
    }
}

void ClosedFormAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (_manifold != nullptr) {
        manifolds.push_back(_manifold);
    }
}

// Looked up in the configuration, not the dispatcher, so registering this object with the
// dispatcher cannot make it find itself. The pointers are not owned.
ClosedFormAlgorithm::CreateFunc::CreateFunc(int lead, int other, Finder closedForm,
                                            btCollisionConfiguration& configuration)
    : leadType(lead), otherType(other), find(closedForm),
      leadFirst(configuration.getCollisionAlgorithmCreateFunc(lead, other)),
      leadSecond(configuration.getCollisionAlgorithmCreateFunc(other, lead)) {}

btCollisionAlgorithm*
ClosedFormAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                          const btCollisionObjectWrapper* body0,
                                                          const btCollisionObjectWrapper* body1) {
    // A collider's kind is fixed while it is in the world: changing it rebuilds its
    // object, and with it the pair.
    if (!body0->getCollisionObject()->isStaticOrKinematicObject() ||
        !body1->getCollisionObject()->isStaticOrKinematicObject()) {
        btCollisionAlgorithmCreateFunc* general =
            body0->getCollisionShape()->getShapeType() == leadType ? leadFirst : leadSecond;
        return general->CreateCollisionAlgorithm(ci, body0, body1);
    }
    // The dispatcher supplies the memory and takes it back, hence placement new.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ClosedFormAlgorithm));
    return new (memory) ClosedFormAlgorithm(ci, body0, body1, leadType, find);
}

} // namespace Platform
