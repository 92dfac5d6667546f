/*
 * Ties a component to its body in the physics world: enabling adds it, disabling or destroying
 * removes it. A non-null `_body` means the collider is in the world, and only then do the setters
 * pass a change on; otherwise they just store the value. A trigger change rebuilds the collider at
 * once, while a change of dimensions is only marked for the world.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Fields.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

Collider::~Collider() {
    if (_body != nullptr && PhysicsWorld::Current() != nullptr) {
        PhysicsWorld::Current()->Remove(*this);
    }
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) {
        return;
    }
    _isTrigger = trigger;
    if (_body != nullptr) {
        PhysicsWorld::Current()->Rebuild(*this);
    }
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_body != nullptr) {
        PhysicsWorld::Current()->MarkShapeChanged(*this);
    }
}

// The object's rigid body counts only if it names this very collider as its own; another collider
// on the same object gets null.
Rigidbody* Collider::AttachedRigidbody() const {
    auto* rb = GetComponent<Rigidbody>();
    return rb != nullptr && rb->AttachedCollider() == this ? rb : nullptr;
}

btCollisionObject* Collider::BulletObject() const {
    return _body != nullptr ? _body->object.get() : nullptr;
}

glm::vec3 Collider::WorldCenter() const {
    return GetTransform()->TransformPoint(_center);
}

void Collider::Reflect(Fields& f) {
    // Through the setters, so a value set on a live collider reaches its body.
    f.Property<&Collider::_isTrigger, &Collider::SetIsTrigger>("isTrigger", *this);
    f.Property<&Collider::_center, &Collider::SetCenter>("center", *this);
}

void Collider::OnEnable() {
    if (auto* world = PhysicsWorld::Current()) {
        world->Add(*this);
    }
}

void Collider::OnDisable() {
    if (_body != nullptr) {
        PhysicsWorld::Current()->Remove(*this);
    }
}

} // namespace Platform
