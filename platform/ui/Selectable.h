#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/reflect/MethodBinder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

#include <string_view>
#include <vector>

namespace Platform {

// Base of the controls that take input. It is interactable when its own flag is
// set and every canvas group above it allows interaction, and it tints its target
// graphic (by default the graphic on its own object): the pressed colour while the
// pointer that came down on it is held over it, the disabled colour while it is not
// interactable.
class Selectable : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    static constexpr std::string_view ContentName = "Selectable";
    static void Bind(MethodBinder<Selectable>& bind);
    void Reflect(Fields& f) override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // The own flag combined with the canvas groups above.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    Color NormalColor() const { return _normalColor; }
    Color PressedColor() const { return _pressedColor; }
    Color DisabledColor() const { return _disabledColor; }
    void SetColors(Color normal, Color pressed, Color disabled);

    bool IsPressed() const { return _pressed && _pointerInside; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    // Brings the tints of every enabled control up to date; `pressTarget` is the
    // object the held pointer came down on and `inside` whether it is still over it.
    static void RefreshAll(const SceneObject* pressTarget, bool inside);
    // The same without news of the pointer (interactable flags may have changed).
    static void RefreshTints();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RefreshTint();

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Color _normalColor = Color::White();
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool _pressed = false;
    bool _pointerInside = false;
};

} // namespace Platform
