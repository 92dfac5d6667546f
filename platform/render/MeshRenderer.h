#pragma once

#include "platform/core/ActiveList.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialList.h"
#include "platform/render/Mesh.h"

#include <glm/mat4x4.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace Platform {

class ImpostorSource;

// Draws a mesh at its object's transform with one material per slot: slot i colours
// submesh i. The materials are shared assets; the list is replaced as a whole.
// Slots beyond the mesh's submeshes draw nothing; an empty slot draws the
// missing-material colour.
class MeshRenderer : public Behaviour, public ActiveListed<MeshRenderer> {
public:
    static constexpr std::string_view ContentName = "MeshRenderer";
    void Reflect(Fields& f) override;

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh);

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials.Get(); }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        _materials = MaterialList(std::move(materials));
    }
    // Slot 0.
    std::shared_ptr<Material> SharedMaterial() const { return _materials.empty() ? nullptr : _materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        _materials = _materials.WithFirst(std::move(material));
    }

    // World matrix (the transform's) and bounding sphere, recomputed only when the transform moved.
    glm::mat4 WorldMatrix() const;
    glm::vec3 WorldBoundsCenter() const;
    float WorldBoundsRadius() const;

    // The character this renderer is a part of, drawn with it; null when it stands alone.
    const ImpostorSource* Group() const { return _group; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

private:
    void JoinNearestGroup();
    friend class ImpostorSource;
    void Refresh() const;

    // 128 bytes, the allocator's size below the next (160): a horde has tens of parts per
    // character. A new mesh forgets the transform version seen (no transform has version
    // 0), so the mesh itself need not be kept to notice the change.
    std::shared_ptr<Mesh> _mesh;
    MaterialList _materials;
    ImpostorSource* _group = nullptr;

    mutable uint64_t _seenVersion = 0;
    mutable uint64_t _seenMeshVersion = 0;
    mutable glm::vec3 _boundsCenter{0};
    mutable float _boundsRadius = 0;
};

} // namespace Platform
