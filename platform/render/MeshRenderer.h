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
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials.Get(); }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        _materials = MaterialList(std::move(materials));
    }
    // Slot 0.
    std::shared_ptr<Material> SharedMaterial() const { return _materials.empty() ? nullptr : _materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        _materials = _materials.WithFirst(std::move(material));
    }

    // World matrix (the transform's) and bounding sphere, worked out when asked: only the
    // parts of characters drawn in full and lone renderers ask, a few thousand a frame at
    // most, and a horde's hundred thousand parts would each hold 32 bytes of cache.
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

    // 96 bytes, the allocator's size for it: a horde has tens of parts per character.
    std::shared_ptr<Mesh> _mesh;
    MaterialList _materials;
    ImpostorSource* _group = nullptr;
};

} // namespace Platform
