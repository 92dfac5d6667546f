#pragma once

#include "platform/physics/Collider.h"

#include <cstdint>
#include <string_view>

namespace Platform {

// Which sides of the capsule touched something during the last Move.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
inline bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

// An upright capsule moved by its owner: Move sweeps it through the world and slides
// it along whatever solid colliders it meets (triggers never block it), so it cannot
// pass through walls and comes to rest on the ground. Gravity is the caller's. It is
// also a solid collider for contact reports; disabling it ends all its contacts.
class CharacterController : public Collider {
public:
    static constexpr std::string_view ContentName = "CharacterController";
    CollisionFlags Move(const glm::vec3& motion);

    bool IsGrounded() const { return HasFlag(_flags, CollisionFlags::Below); }
    CollisionFlags Flags() const { return _flags; }
    // Distance actually travelled by the last Move, per second of it.
    glm::vec3 Velocity() const { return _velocity; }

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    float SkinWidth() const { return _skinWidth; }
    float SlopeLimit() const { return _slopeLimit; }

    void Reflect(Fields& f) override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    glm::vec3 Depenetrate(const btCollisionShape& shape, const glm::vec3& position) const;

    float _radius = 0.5f;
    float _height = 2.0f;
    float _skinWidth = 0.02f;
    float _slopeLimit = 45;
    CollisionFlags _flags = CollisionFlags::None;
    glm::vec3 _velocity{0};
};

} // namespace Platform
