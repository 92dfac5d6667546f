/*
 * Stores triangle geometry and derives from it what drawing needs: submesh ranges, a bounding box
 * and a bounding sphere. New geometry enters through SetGeometry, which filters the indices first,
 * then fits the submeshes to what is left, then measures the bounds. Built-in shapes are created
 * on first request and kept in a map shared by the whole program, each linked to its coarser
 * levels. The field reader turns a JSON name into such a shared shape or a loaded mesh file, and
 * the writer turns it back.
 */
#include "platform/render/Mesh.h"

#include "platform/reflect/ReadContext.h"
#include "platform/render/PrimitiveMeshes.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <map>
#include <nlohmann/json.hpp>

namespace Platform {

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : _name(std::move(name)) {
    SetGeometry(std::move(vertices), std::move(indices));
}

void Mesh::SetGeometry(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices,
                       std::vector<Submesh> submeshes) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    // Indices past the vertices would read outside the GPU buffer; drop such triangles.
    std::vector<uint32_t> kept;
    kept.reserve(_indices.size());
    // The bound i + 2 also leaves out an incomplete triangle at the end: 7 indices give two
    // triangles, and since 6 differs from 7 this counts as dropped.
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        if (_indices[i] < _vertices.size() && _indices[i + 1] < _vertices.size() &&
            _indices[i + 2] < _vertices.size()) {
            kept.insert(kept.end(), {_indices[i], _indices[i + 1], _indices[i + 2]});
        }
    }
    bool dropped = kept.size() != _indices.size();
    _indices = std::move(kept);
    // Removing a triangle shifts all indices after it, so the caller's ranges would point at the
    // wrong triangles. One submesh over everything replaces them.
    if (submeshes.empty() || dropped) {
        _submeshes = {{0, static_cast<uint32_t>(_indices.size())}};
    } else {
        _submeshes = std::move(submeshes);
        for (auto& s : _submeshes) {
            // firstIndex has to be clamped first, or the unsigned subtraction below could wrap
            // around. With 12 indices, a range of {9, 6} becomes {9, 3} and {20, 6} becomes {12,
            // 0}.
            s.firstIndex = std::min<uint32_t>(s.firstIndex, static_cast<uint32_t>(_indices.size()));
            s.indexCount =
                std::min<uint32_t>(s.indexCount, static_cast<uint32_t>(_indices.size()) - s.firstIndex);
        }
    }
    ComputeBounds();
    MarkChanged();
}

glm::vec3 Mesh::WorldBoundsCenter(const glm::mat4& world) const {
    return glm::vec3(world * glm::vec4(BoundsCenter(), 1));
}

// The first three columns are where the matrix sends the unit axes, so their lengths are the
// scales along x, y and z. Translation sits in the fourth column and plays no part.
float Mesh::LargestScale(const glm::mat4& world) {
    return std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                     glm::length(glm::vec3(world[2]))});
}

void Mesh::ComputeBounds() {
    if (_vertices.empty()) {
        _min = _max = glm::vec3(0);
        _radius = 0;
        return;
    }
    _min = _max = _vertices[0].position;
    for (auto& v : _vertices) {
        _min = glm::min(_min, v.position);
        _max = glm::max(_max, v.position);
    }
    // The centre comes from _min and _max, so the box must be finished before the radius is
    // measured. The farthest vertex sets the radius, which can be less than half the box's
    // diagonal.
    glm::vec3 c = BoundsCenter();
    _radius = 0;
    for (auto& v : _vertices) {
        _radius = std::max(_radius, glm::length(v.position - c));
    }
}

int Mesh::TriangleCount(int submesh) const {
    if (submesh < 0 || submesh >= SubmeshCount()) {
        return 0;
    }
    return static_cast<int>(_submeshes[submesh].indexCount / 3);
}

std::shared_ptr<Mesh> Mesh::Builtin(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Mesh>> meshes;
    auto it = meshes.find(name);
    if (it != meshes.end()) {
        return it->second;
    }
    std::shared_ptr<Mesh> mesh = PrimitiveMeshes::Create(name);
    // A name that creates nothing is not stored, so it is tried again on the next request.
    if (mesh) {
        mesh->SetAssetPath(name);
        meshes[name] = mesh;
        // The coarser levels are the shared meshes of the next names down the ladder.
        auto [shape, level] = PrimitiveMeshes::SplitLevel(name);
        // The recursion ends at the last level. For a shape with three levels, level 0 requests
        // level 1, which requests level 2; level 0 then lists 1 and 2, and level 1 lists only 2.
        if (level + 1 < PrimitiveMeshes::LevelCount(shape)) {
            std::shared_ptr<Mesh> next = Builtin(shape + "@" + std::to_string(level + 1));
            std::vector<std::shared_ptr<Mesh>> coarser{next};
            coarser.insert(coarser.end(), next->CoarserLevels().begin(), next->CoarserLevels().end());
            mesh->SetCoarserLevels(std::move(coarser));
        }
    }
    return mesh;
}

const std::vector<std::string>& Mesh::BuiltinNames() {
    static const std::vector<std::string> names = {"cube", "sphere", "capsule", "cylinder",
                                                   "cone", "plane",  "torus",   "quad"};
    return names;
}

void FieldTraits<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& d, const nlohmann::json& j,
                                              ReadContext& ctx) {
    // Cleared up front, so a read that throws leaves null here and not the previous mesh.
    d.reset();
    if (j.is_null()) {
        return;
    }
    if (!j.is_string()) {
        throw FieldError("expected a mesh name, got " + JsonKind(j));
    }
    const std::string name = j.get<std::string>();
    if (name.ends_with(".mesh.json")) {
        d = std::dynamic_pointer_cast<Mesh>(ctx.LoadAsset(typeid(Mesh), name));
        if (!d) {
            throw FieldError("'" + name + "' is not a mesh");
        }
        return;
    }
    d = Mesh::Builtin(name);
    if (!d) {
        std::string known;
        for (auto& n : Mesh::BuiltinNames()) {
            known += (known.empty() ? "" : ", ") + n;
        }
        throw FieldError("'" + name + "' is not a mesh (known: " + known + ", or a file meshes/*.mesh.json)");
    }
}

void FieldTraits<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& s, const WriteContext&,
                                               nlohmann::json& out) {
    // The asset path comes first because Read resolves it; Builtin sets it to the requested name,
    // so a built-in mesh reads back as the same shared object.
    out = !s ? nlohmann::json(nullptr) : nlohmann::json(s->AssetPath().empty() ? s->Name() : s->AssetPath());
}

} // namespace Platform
