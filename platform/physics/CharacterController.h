#pragma once

#include "platform/physics/Collider.h"

#include <cstdint>
#include <string_view>

namespace Platform {

class CharacterSweep;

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
    // One sweep of the capsule from a point along a motion: the fraction travelled
    // before the first blocking touch (1 without one) and the surface's normal there.
    struct SweepHit {
        bool hit = false;
        float fraction = 1;
        glm::vec3 normal{0};
    };
    glm::vec3 Depenetrate(const btCollisionShape& shape, const glm::vec3& position) const;
    // Sweeps and slides from `start`; returns where the capsule's centre comes to rest.
    template <typename Sweep> glm::vec3 Slide(glm::vec3 p, const glm::vec3& motion, Sweep&& sweep);
    glm::vec3 MoveInClosedForm(CharacterSweep& sweep, const glm::vec3& start, const glm::vec3& motion);
    glm::vec3 MoveWithBullet(const glm::vec3& start, const glm::vec3& motion);
    // The capsule as Bullet sweeps it, kept between moves.
    const btCollisionShape& SweepShape();
    // The cosine of the slope limit: surfaces whose normal is at least this upright are ground.
    float GroundCos();

    float _radius = 0.5f;
    float _height = 2.0f;
    float _skinWidth = 0.02f;
    float _slopeLimit = 45;
    float _groundCos = 0;
    float _groundCosLimit = -1; // the limit _groundCos is for; none at first
    CollisionFlags _flags = CollisionFlags::None;
    glm::vec3 _velocity{0};
    std::shared_ptr<btCollisionShape> _sweepShape; // shared: its deleter is made where the shape is whole
    glm::vec3 _sweepScale{0};
};

} // namespace Platform
