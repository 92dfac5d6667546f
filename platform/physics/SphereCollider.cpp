/*
 * Builds a Bullet sphere from the radius and scale, and reports radius changes through
 * ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/BulletMath.h"
#include "platform/reflect/Fields.h"

#include <btBulletDynamicsCommon.h>
#include <glm/common.hpp>

namespace Platform {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Property<&SphereCollider::_radius, &SphereCollider::SetRadius>("radius", *this);
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    // Radius 0.5 under scale (1, -3, 2) gives 1.5; the floor keeps a zero radius or scale from
    // making an empty shape.
    float r = std::max(std::abs(_radius) * std::max(s.x, std::max(s.y, s.z)), BulletMath::MinExtent);
    return std::make_unique<btSphereShape>(r);
}

} // namespace Platform
