#pragma once

#include <glm/vec3.hpp>

namespace Platform {

// Direction constants and helpers for the scene axes: x right, y up, z forward.
class Vectors {
public:
    static constexpr glm::vec3 Forward{0, 0, 1};
    static constexpr glm::vec3 Back{0, 0, -1};
    static constexpr glm::vec3 Up{0, 1, 0};
    static constexpr glm::vec3 Down{0, -1, 0};
    static constexpr glm::vec3 Right{1, 0, 0};
    static constexpr glm::vec3 Left{-1, 0, 0};

    static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
    // Unsigned angle in degrees between two directions; 0 when either is zero.
    static float Angle(const glm::vec3& a, const glm::vec3& b);
    // Angle from a to b seen around `axis`, positive clockwise when looking along the axis.
    static float SignedAngle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& axis);
    static glm::vec3 NormalizedOrZero(const glm::vec3& v);
    static glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& normal);
    static glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
};

} // namespace Platform
