#include "platform/navigation/NavMeshGeometry.h"

#include <algorithm>

namespace Platform {

void NavMeshGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool isGround) {
    int base = static_cast<int>(vertices.size() / 3);
    for (const glm::vec3& v : {a, b, c}) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
    }
    // Recast takes counter-clockwise triangles seen from above as upward facing.
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
    walkable.push_back(isGround ? 1 : 0);
}

void NavMeshGeometry::AddBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size,
                             bool isGround) {
    glm::vec3 h = size * 0.5f;
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        glm::vec3 local = center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        corner[i] = glm::vec3(toWorld * glm::vec4(local, 1));
    }
    int base = static_cast<int>(vertices.size() / 3);
    for (auto& v : corner) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
    }
    // Faces wound so that their normals point out of the box, for the axes x right, y up, z forward.
    static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 2, 3}, {0, 3, 1},
                                     {4, 5, 7}, {4, 7, 6}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (auto& f : faces) {
        triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2]});
        walkable.push_back(isGround ? 1 : 0);
    }
}

bool NavMeshGeometry::HasGround() const {
    return std::find(walkable.begin(), walkable.end(), 1) != walkable.end();
}

} // namespace Platform
