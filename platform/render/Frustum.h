#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace Platform {

// The six planes of a view volume, for dropping what a camera cannot see.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    bool IntersectsSphere(const glm::vec3& centre, float radius) const;

private:
    std::array<glm::vec4, 6> _planes;
};

} // namespace Platform
