/*
 * Stateless vector helpers that return a defined result for zero-length input instead of dividing
 * by zero.
 */
#include "platform/math/Vectors.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace Platform {

glm::vec3 Vectors::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    glm::vec3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters for a negative maxDelta, which the first test lets through to the
    // division.
    if (dist <= maxDelta || dist == 0.0f) {
        return target;
    }
    return current + d / dist * maxDelta;
}

float Vectors::Angle(const glm::vec3& a, const glm::vec3& b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)));
}

// Parallel or opposite vectors have a zero cross product and take the positive sign, so opposite
// ones give 180.
float Vectors::SignedAngle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& axis) {
    float unsignedAngle = Angle(a, b);
    // Turning +z toward +x about +y counts as positive (clockwise seen from above).
    float sign = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

glm::vec3 Vectors::NormalizedOrZero(const glm::vec3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0);
}

glm::vec3 Vectors::ProjectOnPlane(const glm::vec3& v, const glm::vec3& normal) {
    float n2 = glm::dot(normal, normal);
    if (n2 < 1e-12f) {
        return v;
    }
    // Dividing by the squared length lets the normal have any length: (3, 4, 0) with normal (0, 2,
    // 0) loses 8 / 4 = 2 normals and becomes (3, 0, 0).
    return v - normal * (glm::dot(v, normal) / n2);
}

glm::vec3 Vectors::ClampMagnitude(const glm::vec3& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0 ? v / len * maxLength : v;
}

} // namespace Platform
