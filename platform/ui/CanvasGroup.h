#pragma once

#include "platform/core/Behaviour.h"
#include "platform/reflect/MethodBinder.h"
#include <string_view>

namespace Platform {

class SceneObject;

// Settings for a whole subtree of the interface: its alpha multiplies the alpha of
// every element below it; without interactable its buttons, toggles and sliders take
// no input; without blocksRaycasts the pointer passes through its elements to what
// lies behind. Nested groups combine: alphas multiply, and any group that says no
// decides. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    static constexpr std::string_view ContentName = "CanvasGroup";
    static void Bind(MethodBinder<CanvasGroup>& bind);
    void Reflect(Fields& f) override;

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    // The combined settings of every group on the object and above it.
    static float EffectiveAlpha(const SceneObject& object);
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsRaycasts(const SceneObject& object);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

} // namespace Platform
