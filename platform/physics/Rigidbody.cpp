/*
 * Passes settings and motion on to the Bullet body of the attached collider; this component owns
 * no body itself. Changes of mass, kinematic state and enabling go through RebuildCollider, which
 * has the physics world remake the object's colliders, while gravity, velocity and forces act on
 * the live body. The body is looked up afresh on each call; without one, velocities read as zero
 * and velocity or force writes are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/Fields.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

namespace {
// Null without a current world, without an attached collider, or when the collider's Bullet object
// is not a rigid body.
btRigidBody* BodyOf(const Rigidbody& rb) {
    Collider* c = rb.AttachedCollider();
    if (c == nullptr || PhysicsWorld::Current() == nullptr) {
        return nullptr;
    }
    return btRigidBody::upcast(c->BulletObject());
}
} // namespace

void Rigidbody::Reflect(Fields& f) {
    // Through the setters where they rebuild or update the body, so a value set on a
    // live body takes effect.
    f.Property<&Rigidbody::_mass, &Rigidbody::SetMass>("mass", *this);
    f("drag", _drag);
    f("angularDrag", _angularDrag);
    f.Property<&Rigidbody::_useGravity, &Rigidbody::SetUseGravity>("useGravity", *this);
    f.Property<&Rigidbody::_isKinematic, &Rigidbody::SetIsKinematic>("isKinematic", *this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic != _isKinematic) {
        _isKinematic = kinematic;
        RebuildCollider();
    }
}

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    RebuildCollider();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (btRigidBody* body = BodyOf(*this); body && PhysicsWorld::Current()) {
        body->setGravity(useGravity ? BulletMath::ToBt(PhysicsWorld::Current()->Gravity())
                                    : btVector3(0, 0, 0));
        // Bullet does not move a sleeping body, so without waking it a resting one would ignore
        // the new gravity.
        body->activate(true);
    }
}

void Rigidbody::OnEnable() {
    RebuildCollider();
}

void Rigidbody::OnDisable() {
    // Cleared before the rebuild, so AttachedCollider is already null while the world remakes the
    // colliders.
    _collider.Reset();
    RebuildCollider();
}

void Rigidbody::RebuildCollider() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (world == nullptr) {
        return;
    }
    // Visits more than the attached collider, because another one may have to take over the body.
    for (Collider* c : GetSceneObject()->GetComponents<Collider>()) {
        if (c->IsInWorld()) {
            world->Rebuild(*c);
        }
    }
}

glm::vec3 Rigidbody::Velocity() const {
    btRigidBody* body = BodyOf(*this);
    return body ? BulletMath::ToGlm(body->getLinearVelocity()) : glm::vec3(0);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (btRigidBody* body = BodyOf(*this)) {
        body->setLinearVelocity(BulletMath::ToBt(velocity));
        body->activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    btRigidBody* body = BodyOf(*this);
    return body ? BulletMath::ToGlm(body->getAngularVelocity()) : glm::vec3(0);
}

void Rigidbody::AddForce(const glm::vec3& force) {
    if (btRigidBody* body = BodyOf(*this)) {
        // Acts over time: force 10 on mass 2 during a 0.02 s step adds 0.1 to the velocity.
        body->applyCentralForce(BulletMath::ToBt(force));
        body->activate(true);
    }
}

void Rigidbody::AddImpulse(const glm::vec3& impulse) {
    if (btRigidBody* body = BodyOf(*this)) {
        // Acts at once: impulse 10 on mass 2 adds 5 to the velocity.
        body->applyCentralImpulse(BulletMath::ToBt(impulse));
        body->activate(true);
    }
}

} // namespace Platform
