#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

// Which local axis a capsule's length runs along.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

// A capsule of total `height` (caps included) and `radius` around `center`. A height
// below the diameter gives a sphere.
class CapsuleCollider : public Collider {
public:
    static constexpr std::string_view ContentName = "CapsuleCollider";
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return _direction; }
    void SetDirection(CapsuleDirection direction);

    void Reflect(Fields& f) override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

    // Shared with the character controller, whose body is the same shape.
    static std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height,
                                                         CapsuleDirection direction, const glm::vec3& scale);

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleDirection _direction = CapsuleDirection::Y;
};

} // namespace Platform

#include "platform/reflect/EnumNames.h"
#include <string_view>
template <> struct Platform::EnumNames<Platform::CapsuleDirection> {
    static constexpr std::array<std::pair<Platform::CapsuleDirection, std::string_view>, 3> values{
        {{Platform::CapsuleDirection::X, "X"},
         {Platform::CapsuleDirection::Y, "Y"},
         {Platform::CapsuleDirection::Z, "Z"}}};
};
