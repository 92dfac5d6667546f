#include "platform/math/Rotation.h"

#include "platform/math/Mathf.h"
#include "platform/math/Vectors.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace Platform {

namespace {
float WrapDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) {
        r += 360.0f;
    }
    // fmod of a value a hair below 360 can round up to 360 in float.
    return r >= 360.0f ? 0.0f : r;
}
} // namespace

glm::quat Rotation::Euler(const glm::vec3& d) {
    glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Rotation::EulerAngles(const glm::quat& q) {
    // Double precision and atan2 for the pitch: asin of a float matrix entry loses a
    // quarter of a degree near straight up or down and scrambles yaw and roll there.
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
    // glm is column-major: m[col][row]. For M = Ry Rx Rz, M(1,2) = -sin(x) and
    // cos(x) = |(M(0,2), M(2,2))|.
    double cosX = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    double x = std::atan2(-m[2][1], cosX);
    double y, z;
    if (cosX > 1e-6) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: roll folds into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(static_cast<float>(glm::degrees(x))),
            WrapDegrees(static_cast<float>(glm::degrees(y))),
            WrapDegrees(static_cast<float>(glm::degrees(z)))};
}

glm::quat Rotation::AngleAxis(float degrees, const glm::vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-8f) {
        return Identity();
    }
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

glm::quat Rotation::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-8f) {
        return Identity();
    }
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up parallel to forward: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns
    return glm::normalize(glm::quat_cast(m));
}

glm::quat Rotation::FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 a = Vectors::NormalizedOrZero(from);
    glm::vec3 b = Vectors::NormalizedOrZero(to);
    if (a == glm::vec3(0) || b == glm::vec3(0)) {
        return Identity();
    }
    return glm::rotation(a, b);
}

float Rotation::Angle(const glm::quat& a, const glm::quat& b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(2.0f * std::acos(d));
}

glm::quat Rotation::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat Rotation::Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

glm::quat Rotation::SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat bb = glm::dot(a, b) < 0 ? -b : b; // shortest path
    return glm::normalize(glm::slerp(a, bb, t));
}

} // namespace Platform
