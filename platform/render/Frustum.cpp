/*
 * Cuts six inward-facing planes from a view-projection matrix, scales their normals to unit length
 * and tests spheres by signed distance.
 */
#include "platform/render/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace Platform {

Frustum::Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m); // rows of m
    _planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : _planes) {
        float length = glm::length(glm::vec3(p));
        if (length > 0) {
            p /= length;
        }
    }
}

bool Frustum::IntersectsSphere(const glm::vec3& centre, float radius) const {
    for (const auto& p : _planes) {
        // Rejects a sphere wholly behind one plane; one just outside a corner may still pass.
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
            return false;
        }
    }
    return true;
}

} // namespace Platform
