/*
 * Swaps the renderer's materials for a see-through one while at least one hold is open. Awake
 * keeps the authored materials, Hold counts up and asks for the swap, and Release counts down and
 * restores them at zero. The flag for the swap is separate from the count, so a hold without a
 * renderer or material is still counted and its Release still balances.
 */
#include "game/scenery/TransparentObject.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace Game {

void TransparentObject::Awake() {
    _renderer = GetComponent<Platform::MeshRenderer>();
    if (!_renderer) {
        LogError("its object has no MeshRenderer; it is never drawn see-through.");
        return;
    }
    _originalMaterials = _renderer->SharedMaterials();
}

void TransparentObject::OnDestroy() {
    // Removed on its own, the renderer must not be left with the volume's material.
    DisableTransparent();
}

void TransparentObject::SetTransparentMaterial(
    const std::shared_ptr<Platform::Material>& transparentMaterial) {
    Platform::MeshRenderer* renderer = _renderer.Get();
    // While faded, a second volume's material is ignored; the first one stays until the object is
    // restored.
    if (_isTransparent || renderer == nullptr || transparentMaterial == nullptr) {
        return;
    }
    size_t slots = renderer->SharedMaterials().size();
    renderer->SetSharedMaterials(
        std::vector<std::shared_ptr<Platform::Material>>(slots, transparentMaterial));
    _isTransparent = true;
}

void TransparentObject::DisableTransparent() {
    if (!_isTransparent) {
        return;
    }
    if (Platform::MeshRenderer* renderer = _renderer.Get()) {
        renderer->SetSharedMaterials(_originalMaterials);
    }
    _isTransparent = false;
}

void TransparentObject::Hold(const std::shared_ptr<Platform::Material>& transparentMaterial) {
    ++_holds;
    SetTransparentMaterial(transparentMaterial);
}

void TransparentObject::Release() {
    // A Release without a hold must not take the count to -1, or the next Hold would bring it to 0
    // with the object faded.
    if (_holds == 0) {
        return;
    }
    if (--_holds == 0) {
        DisableTransparent();
    }
}

} // namespace Game
