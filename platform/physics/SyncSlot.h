#pragma once

#include "platform/physics/PhysicsBody.h"

#include <cstdint>
#include <glm/vec3.hpp>

class btBroadphaseProxy;
class btCollisionObject;

namespace Platform {

class SceneObject;
class Transform;

// What the world's sync reads of one body each frame, for every body in one array in
// the order of the world's bodies (a body's slot has its index). A horde moves
// thousands of bodies a frame; this way a moved one costs its transform, its Bullet
// pose and its broadphase proxy, and no visit to its collider or its world record.
// Everything but the sync state is a copy, taken when the body is (re)created.
struct SyncSlot {
    Transform* transform = nullptr;
    btCollisionObject* object = nullptr;
    btBroadphaseProxy* proxy = nullptr;
    const SceneObject* owner = nullptr; // the collider's object
    // The transform version the pose was taken at; 0 until the first sync.
    uint64_t syncedVersion = 0;
    // The step during which it last moved: one that moved since the last step stays awake
    // for the next, however often it is synced before that.
    uint64_t movedStep = 0;
    glm::vec3 center{0}; // the collider's, in its object's space
    glm::vec3 scale{1};  // the object's world scale the shape was built at
    glm::vec3 boxHalf{0};
    // The next slot of a body on the same scene object (its own when alone): the leader
    // of each object reads the pose once and places all of them.
    uint32_t next = 0;
    PhysicsBody::Box box = PhysicsBody::Box::Bullet;
    bool leader = true;
    bool trigger = false;
    bool rigid = false;     // the shape of a rigid body, kinematic or simulated
    bool dynamic = false;   // the shape of a rigid body the simulation moves
    bool character = false; // a character controller's capsule, which the character grid follows
    // Put to sleep in Bullet after a step it did not move in; tracked here so resting
    // colliders cost no visit to Bullet's object each frame.
    bool resting = false;
    bool solid = false; // in the list of what character sweeps may hit
    uint8_t layer = 0;  // its object's layer when it was built
};

} // namespace Platform
