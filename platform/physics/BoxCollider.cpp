#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletMath.h"
#include "platform/reflect/Fields.h"

#include <btBulletDynamicsCommon.h>
#include <glm/common.hpp>

namespace Platform {

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Property<&BoxCollider::_size, &BoxCollider::SetSize>("size", *this);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    glm::vec3 half = glm::max(glm::abs(_size * scale) * 0.5f, glm::vec3(BulletMath::MinExtent));
    auto shape = std::make_unique<btBoxShape>(BulletMath::ToBt(half));
    // The box shape keeps its margin inside the half extents, so a small margin only
    // matters for thin boxes; keep it below the thinnest side.
    shape->setMargin(std::min(0.04f, glm::min(half.x, glm::min(half.y, half.z)) * 0.5f));
    return shape;
}

} // namespace Platform
