#pragma once

#include "platform/reflect/FieldTraits.h"
#include "platform/render/GpuAsset.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

struct MeshVertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0};
};

// Triangles in one vertex buffer, split into submeshes (one per material slot).
// Front faces are the ones whose normals point at the viewer.
class Mesh : public GpuAsset {
public:
    struct Submesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    Mesh() = default;
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<Submesh>& Submeshes() const { return _submeshes; }
    int SubmeshCount() const { return static_cast<int>(_submeshes.size()); }

    // Replaces the geometry; one submesh covers all indices unless `submeshes` splits them.
    void SetGeometry(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices,
                     std::vector<Submesh> submeshes = {});

    glm::vec3 BoundsMin() const { return _min; }
    glm::vec3 BoundsMax() const { return _max; }
    glm::vec3 BoundsCenter() const { return (_min + _max) * 0.5f; }
    float BoundsRadius() const { return _radius; }
    // The bounding sphere where `world` places the mesh; a scaled axis widens it all round.
    glm::vec3 WorldBoundsCenter(const glm::mat4& world) const;
    float WorldBoundsRadius(const glm::mat4& world) const { return _radius * LargestScale(world); }
    static float LargestScale(const glm::mat4& world);
    int TriangleCount(int submesh) const;

    // Smaller on screen than this (projected diameter in pixels) the mesh gives way to
    // the first of its coarser levels that is still fine enough; 0 keeps it at any size.
    float DetailPixels() const { return _detailPixels; }
    void SetDetailPixels(float pixels) { _detailPixels = pixels; }
    // Coarser stand-ins, finest first, with the same submeshes. Shared, so every user of
    // one level lands in the same batch.
    const std::vector<std::shared_ptr<Mesh>>& CoarserLevels() const { return _coarser; }
    void SetCoarserLevels(std::vector<std::shared_ptr<Mesh>> levels) { _coarser = std::move(levels); }

    // The shared generated primitive by name ("cube", "sphere", "capsule", "cylinder",
    // "cone", "plane", "torus", "quad"), or null for a name that is none of them. A
    // suffix "@n" starts at the primitive's n-th coarser tessellation ("sphere@2").
    static std::shared_ptr<Mesh> Builtin(const std::string& name);
    static const std::vector<std::string>& BuiltinNames();

private:
    void ComputeBounds();

    std::string _name;
    std::vector<MeshVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Submesh> _submeshes;
    glm::vec3 _min{0}, _max{0};
    float _radius = 0;
    float _detailPixels = 0;
    std::vector<std::shared_ptr<Mesh>> _coarser;
};

// Content names meshes by their built-in name ("mesh": "sphere") or by a mesh file
// ("mesh": "meshes/enemy_head.mesh.json").
template <> struct FieldTraits<std::shared_ptr<Mesh>> {
    static const char* Name() { return "mesh"; }
    static void Copy(std::shared_ptr<Mesh>& d, const std::shared_ptr<Mesh>& s, const CloneMap&) { d = s; }
    static void Read(std::shared_ptr<Mesh>& d, const nlohmann::json& j, ReadContext&);
    static void Write(const std::shared_ptr<Mesh>& s, const WriteContext&, nlohmann::json& out);
};

} // namespace Platform
