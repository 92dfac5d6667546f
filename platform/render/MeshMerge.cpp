/*
 * Bakes placed pieces into a single vertex and index buffer, grouped by slot. Add only records a
 * piece, and the work happens in Build, so hiding takes every box into account whatever the order
 * of the Add calls. Build moves each piece's vertices into the joined space, drops triangles
 * enclosed by another piece's box, and lays the slots' index lists end to end as submeshes.
 */
#include "platform/render/MeshMerge.h"

#include "platform/render/Mesh.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace Platform {

namespace {
// Faces that touch a box's surface count as inside it: a piece set flush against
// another shows nothing on the shared plane.
constexpr float SurfaceTolerance = 1e-3f;

// The point is in the box's own space, so the tolerance grows with the box: scaled by 10, it
// reaches 0.01 units past the surface.
bool InsideUnitBox(glm::vec3 p) {
    constexpr float half = 0.5f + SurfaceTolerance;
    return std::abs(p.x) <= half && std::abs(p.y) <= half && std::abs(p.z) <= half;
}
} // namespace

void MeshMerge::Add(const Mesh& mesh, const glm::mat4& place, int slot, bool box) {
    // Only the address is stored, so the mesh must live until Build has run. Negative slots count
    // as slot 0.
    _pieces.push_back({&mesh, place, std::max(slot, 0), box});
}

bool MeshMerge::Hidden(const glm::vec3 (&corners)[3], size_t owner) const {
    for (size_t i = 0; i < _pieces.size(); ++i) {
        const Piece& p = _pieces[i];
        // The owner is skipped because a cube's own faces lie within its box and would all vanish.
        if (i == owner || !p.box) {
            continue;
        }
        glm::mat4 toBox = glm::inverse(p.place);
        // A box is convex, so three corners inside mean the whole triangle is inside. One covered
        // only by two boxes together is kept.
        if (std::all_of(std::begin(corners), std::end(corners),
                        [&](glm::vec3 c) { return InsideUnitBox(glm::vec3(toBox * glm::vec4(c, 1))); })) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<Mesh> MeshMerge::Build(std::string name) const {
    int slots = 0;
    for (const Piece& p : _pieces) {
        slots = std::max(slots, p.slot + 1);
    }
    std::vector<MeshVertex> vertices;
    std::vector<std::vector<uint32_t>> bySlot(static_cast<size_t>(slots));
    for (size_t i = 0; i < _pieces.size(); ++i) {
        const Piece& p = _pieces[i];
        // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale;
        // they need normalizing afterwards.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.place)));
        const auto& source = p.mesh->Vertices();
        const auto& indices = p.mesh->Indices();
        // Taken before this piece's vertices are appended, it shifts the piece's indices to their
        // place in the joined buffer.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (const MeshVertex& v : source) {
            glm::vec3 n = normalMatrix * v.normal;
            float length = glm::length(n);
            vertices.push_back({glm::vec3(p.place * glm::vec4(v.position, 1)),
                                length > 0 ? n / length : glm::vec3(0, 1, 0), v.uv});
        }
        std::vector<uint32_t>& out = bySlot[static_cast<size_t>(p.slot)];
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            glm::vec3 corners[3] = {vertices[base + indices[t]].position,
                                    vertices[base + indices[t + 1]].position,
                                    vertices[base + indices[t + 2]].position};
            if (!Hidden(corners, i)) {
                out.insert(out.end(), {base + indices[t], base + indices[t + 1], base + indices[t + 2]});
            }
        }
    }
    std::vector<uint32_t> indices;
    std::vector<Mesh::Submesh> submeshes;
    for (const auto& slot : bySlot) {
        // Empty slots keep their entry so that submesh numbers match slot numbers: lists of 6, 0
        // and 3 indices give {0, 6}, {6, 0} and {6, 3}.
        submeshes.push_back({static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(slot.size())});
        indices.insert(indices.end(), slot.begin(), slot.end());
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(std::move(name));
    mesh->SetGeometry(std::move(vertices), std::move(indices), std::move(submeshes));
    return mesh;
}

} // namespace Platform
