#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/math/Mathf.h"
#include "platform/math/Vectors.h"

namespace Platform {

// Rotation conventions of the scene: x right, y up, z forward; angles in degrees.
// Euler angles compose as yaw (y), then pitch (x), then roll (z) applied first:
// q = Ry(y) * Rx(x) * Rz(z).
class Rotation {
public:
    static glm::quat Identity() { return glm::quat(1, 0, 0, 0); }
    static glm::quat Euler(const glm::vec3& degrees);
    static glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
    // Read back in [0, 360) on each axis.
    static glm::vec3 EulerAngles(const glm::quat& q);
    static glm::quat AngleAxis(float degrees, const glm::vec3& axis);
    // Rotation whose forward (+z) looks along `forward` with its up as close to `up` as possible.
    // A zero forward gives the identity.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
    static glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
    // Angle in degrees between two rotations.
    static float Angle(const glm::quat& a, const glm::quat& b);
    static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
    static glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
};

} // namespace Platform
