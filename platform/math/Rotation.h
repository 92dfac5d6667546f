#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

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

class Mathf {
public:
    static constexpr float Pi = 3.14159265358979323846f;
    static constexpr float Deg2Rad = Pi / 180.0f;
    static constexpr float Rad2Deg = 180.0f / Pi;
    static float Repeat(float t, float length);
    // Shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float MoveTowards(float current, float target, float maxDelta);
    static float Clamp01(float v);
    static float InverseLerp(float a, float b, float v);
    static float Lerp(float a, float b, float t);
    static bool Approximately(float a, float b);
};

} // namespace Platform
