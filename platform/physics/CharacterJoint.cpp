/*
 * Keeps the joint's place in the physics world in step with enabling, disabling, destruction and a
 * change of connected body. Removal happens only for a registered joint and while a world still
 * exists.
 */
#include "platform/physics/CharacterJoint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Fields.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    if (_registered && PhysicsWorld::Current() != nullptr) {
        PhysicsWorld::Current()->RemoveJoint(*this);
    }
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    // Frames kept from the old body would hold the wrong pose against the new one. They are
    // dropped before the joint is taken out and added again.
    _hasFrames = false;
    if (_registered && PhysicsWorld::Current() != nullptr) {
        PhysicsWorld::Current()->RemoveJoint(*this);
        PhysicsWorld::Current()->AddJoint(*this);
    }
}

void CharacterJoint::Reflect(Fields& f) {
    f("connectedBody", _connectedBody);
    f("anchor", _anchor);
    f("axis", _axis);
    f("swingLimit", _swingLimit);
    f("lowTwistLimit", _lowTwistLimit);
    f("highTwistLimit", _highTwistLimit);
}

void CharacterJoint::OnEnable() {
    if (auto* world = PhysicsWorld::Current()) {
        world->AddJoint(*this);
    }
}

void CharacterJoint::OnDisable() {
    if (_registered && PhysicsWorld::Current() != nullptr) {
        PhysicsWorld::Current()->RemoveJoint(*this);
    }
}

} // namespace Platform
