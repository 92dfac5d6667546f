#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace Platform {

class Collider;

// Makes the first enabled collider of its scene object a simulated body. A dynamic
// body drives the object's transform after every step; a kinematic one follows the
// transform and pushes dynamic bodies out of its way. Further colliders on the same
// object are not part of the body: they follow the transform like any collider.
class Rigidbody : public Component {
public:
    static constexpr std::string_view ContentName = "Rigidbody";
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    float Drag() const { return _drag; }
    float AngularDrag() const { return _angularDrag; }

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void AddForce(const glm::vec3& force);
    void AddImpulse(const glm::vec3& impulse);

    Collider* AttachedCollider() const { return _collider.Get(); }

    void Reflect(Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void RebuildCollider();

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    Ref<Collider> _collider; // set by the world while a collider carries this body
};

} // namespace Platform
