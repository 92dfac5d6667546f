/*
 * Hands the physics components to the type registry in one call: the collider base goes through
 * the abstract registration, and the concrete shapes, controller, rigidbody and joint through the
 * ordinary one.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/TypeRegistry.h"

namespace Platform {

void PhysicsTypes::Register() {
    TypeRegistry::RegisterAbstract<Collider>();
    TypeRegistry::Register<BoxCollider, SphereCollider, CapsuleCollider, CharacterController, Rigidbody,
                           CharacterJoint>();
}

} // namespace Platform
