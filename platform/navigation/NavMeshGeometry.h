#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Platform {

// Triangles to bake: walkable ground and the obstacles that block it.
struct NavMeshGeometry {
    std::vector<float> vertices;         // x, y, z
    std::vector<int> triangles;          // three vertex indices each
    std::vector<unsigned char> walkable; // per triangle: 1 ground, 0 obstacle

    // A box of `size` around `center` in the space `toWorld` maps from.
    void AddBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size, bool isGround);
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool isGround);
    bool Empty() const { return triangles.empty(); }
    bool HasGround() const;
};

} // namespace Platform
