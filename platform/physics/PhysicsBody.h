#pragma once

#include "platform/core/Object.h"

#include <glm/vec3.hpp>
#include <memory>

class btCollisionObject;
class btCollisionShape;
class btRigidBody;

namespace Platform {

class Collider;
class Rigidbody;
class Transform;

// The physics world's record of one collider that is in it. Owned by the world;
// the collider points at it while it is registered.
// What each sync of its pose reads is copied into its slot (SyncSlot), at its index.
struct PhysicsBody {
    Collider* collider = nullptr;
    ObjectHandle handle{};
    Transform* transform = nullptr;
    // Fixed for as long as the collider stays enabled; orders contact reports and
    // query results, and names the collider's side of a contact pair.
    uint32_t serial = 0;
    size_t index = 0;
    int layer = 0;
    glm::vec3 scale{1};
    bool shapeDirty = false;
    bool trigger = false;
    int contactCount = 0;
    // A character controller's capsule stands in the world's character grid while it is
    // upright and solid; this is its entry there.
    bool character = false;
    int gridId = -1;
    bool tilted = false;     // a character leaning off the vertical, out of the grid
    glm::vec3 gridCenter{0}; // where its grid entry stands
    // How its box follows its pose without a look at its shape, which every sync of a
    // horde would otherwise read: Bullet's box of a sphere is `boxHalf` about its centre;
    // of a capsule, `boxHalf` turned with it. Other shapes ask Bullet.
    enum class Box : uint8_t { Bullet, Sphere, Capsule, UprightCapsule };
    Box box = Box::Bullet;
    glm::vec3 boxHalf{0};
    // Its place in the world's list of what character sweeps may hit (-1: not there).
    int solidSlot = -1;
    // The next body of the same scene object, round a ring through all of them (itself
    // when alone), so a moved object's bodies are found without a look at its components.
    PhysicsBody* sibling = this;
    Rigidbody* rigidbody = nullptr; // set when this collider is the simulated shape of a rigid body
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;

    btRigidBody* Rigid() const;
    bool IsDynamic() const;
};

} // namespace Platform
