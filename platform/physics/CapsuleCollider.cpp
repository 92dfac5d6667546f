/*
 * Builds a Bullet capsule from the radius, height, axis and scale. Each setter stores its value
 * before reporting the shape change, and reflection is given the same setters.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/BulletMath.h"
#include "platform/reflect/Fields.h"

#include <btBulletDynamicsCommon.h>
#include <glm/common.hpp>

namespace Platform {

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Property<&CapsuleCollider::_radius, &CapsuleCollider::SetRadius>("radius", *this);
    f.Property<&CapsuleCollider::_height, &CapsuleCollider::SetHeight>("height", *this);
    f.Property<&CapsuleCollider::_direction, &CapsuleCollider::SetDirection>("direction", *this);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    return MakeCapsule(_radius, _height, _direction, scale);
}

std::unique_ptr<btCollisionShape>
CapsuleCollider::MakeCapsule(float radius, float height, CapsuleDirection direction, const glm::vec3& scale) {
    // A mirrored axis has a negative scale, which must not turn lengths negative.
    glm::vec3 s = glm::abs(scale);
    // A value outside the enum is clamped so that it remains a valid index into the scale.
    int axis = std::clamp(static_cast<int>(direction), 0, 2);
    float along = s[axis];
    // The cross-section stays round, so the larger of the two cross scales applies to both.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(std::abs(radius) * across, BulletMath::MinExtent);
    // Bullet takes the length between the cap centers, not the total height. Along Y with radius
    // 0.5, height 2 and scale (1, 3, 2), r is 1 and the cylinder is 6 - 2 = 4.
    float cylinder = std::max(std::abs(height) * along - 2 * r, 0.0f);
    switch (axis) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

} // namespace Platform
