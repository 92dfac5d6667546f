#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Platform {

// Conversions between the scene's GLM types and Bullet's; both use the same axes.
struct BulletMath {
    // Smallest shape dimension, so a zero-sized collider never degenerates.
    static constexpr float MinExtent = 1e-3f;

    static btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
    static glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
    static btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
    static glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
    static btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }
};

} // namespace Platform
