#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string_view>

class btCollisionObject;
class btCollisionShape;

namespace Platform {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

// A shape attached to a scene object, moved with its transform. A trigger only
// reports overlaps; a solid one also blocks character controllers and rigid bodies.
// While enabled and active it is part of the current physics world; switching it
// off ends every contact it has, with an exit report to both sides at once.
class Collider : public Behaviour {
public:
    static constexpr std::string_view ContentName = "Collider";
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    glm::vec3 Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    // The rigid body this collider's shape belongs to, if any.
    Rigidbody* AttachedRigidbody() const;
    // World-space centre of the shape.
    glm::vec3 WorldCenter() const;
    bool IsInWorld() const { return _body != nullptr; }
    // Engine side: the collider's Bullet object while it is in the world.
    btCollisionObject* BulletObject() const;

    void Reflect(Fields& f) override;

    // The shape at the given world scale of the object. Shapes are rebuilt, not
    // rescaled, so capsules stay capsules under uneven scale.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Authored dimensions changed after the collider joined the world.
    void ShapeChanged();

    glm::vec3 _center{0};
    bool _isTrigger = false;

private:
    friend class PhysicsWorld;
    PhysicsBody* _body = nullptr;
};

} // namespace Platform
