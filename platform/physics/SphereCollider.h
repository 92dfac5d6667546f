#pragma once

#include "platform/physics/Collider.h"
#include <string_view>

namespace Platform {

// A sphere of `radius` around `center`; under uneven scale the largest axis counts.
class SphereCollider : public Collider {
public:
    static constexpr std::string_view ContentName = "SphereCollider";
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    void Reflect(Fields& f) override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    float _radius = 0.5f;
};

} // namespace Platform
