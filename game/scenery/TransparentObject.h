#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <memory>
#include <string_view>
#include <vector>

namespace Platform {
class Material;
class MeshRenderer;
} // namespace Platform

namespace Game {

// A piece of scenery that can be drawn see-through and given back its own materials.
// Every volume entry that asks for the fade holds it; the object turns opaque when the
// last hold is released, so one of several colliders leaving, or one of two volumes
// moving off, does not uncover it while something still overlaps it.
class TransparentObject : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "TransparentObject";

    bool IsTransparent() const { return _isTransparent; }
    int Holds() const { return _holds; }

    // Puts transparentMaterial in every slot of the renderer; nothing while already see-through.
    void SetTransparentMaterial(const std::shared_ptr<Platform::Material>& transparentMaterial);
    // Gives the renderer back its materials as they were on creation; nothing while opaque.
    void DisableTransparent();

    // One entry of a volume over this object: the first one fades it.
    void Hold(const std::shared_ptr<Platform::Material>& transparentMaterial);
    // That entry left: the last one to leave restores it.
    void Release();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<Platform::MeshRenderer> _renderer;
    std::vector<std::shared_ptr<Platform::Material>> _originalMaterials;
    bool _isTransparent = false;
    int _holds = 0;
};

} // namespace Game
