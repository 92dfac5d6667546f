#pragma once

#include <glm/vec3.hpp>

namespace Platform {

class Collider;

// What a behaviour learns about a solid contact: the other collider, and where the
// two touched when the contact began (zero on an exit).
struct Collision {
    Collider* collider = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0}; // pointing from the other collider towards this object's
};

// Implemented by behaviours that want contact reports of the colliders on their own
// scene object. Reports arrive after the physics step (or at once when a collider is
// switched off), only while the behaviour is enabled and active.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

} // namespace Platform
