/*
 * Keeps a target graphic's tint in step with the control's state. Pointer handlers and RefreshAll
 * change the pressed and inside flags, setters change the colours, target or interactable flag,
 * and RefreshTint then picks the colour. Enabled controls sit in a shared ActiveList so that the
 * static refreshes can reach them.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/ActiveList.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace Platform {

void Selectable::Reflect(Fields& f) {
    f("interactable", _interactable);
    f("targetGraphic", _targetGraphic);
    f("normalColor", _normalColor);
    f("pressedColor", _pressedColor);
    f("disabledColor", _disabledColor);
}

void Selectable::Bind(MethodBinder<Selectable>& bind) {
    bind("SetInteractable", &Selectable::SetInteractable);
}

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return _interactable && GetSceneObject() != nullptr && CanvasGroup::AllowsInteraction(*GetSceneObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // A tint stays on a graphic until replaced, so the old target would keep its last state
    // colour.
    if (Graphic* old = _targetGraphic.Get(); old != nullptr && old != graphic) {
        old->SetTint(Color::White());
    }
    _targetGraphic = graphic;
    RefreshTint();
}

void Selectable::SetColors(Color normal, Color pressed, Color disabled) {
    _normalColor = normal;
    _pressedColor = pressed;
    _disabledColor = disabled;
    RefreshTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        _pressed = true;
        _pointerInside = true;
    }
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Cleared without the checks of OnPointerDown, so a control disabled while held does not stay
    // pressed.
    _pressed = false;
    _pointerInside = false;
    RefreshTint();
}

void Selectable::RefreshAll(const SceneObject* pressTarget, bool inside) {
    for (Selectable* s : ActiveList<Selectable>::Items()) {
        if (s->_pressed) {
            s->_pointerInside = inside && s->GetSceneObject() == pressTarget;
        }
        s->RefreshTint();
    }
}

// Picks up changes that go through no setter here, such as a different answer from CanvasGroup.
void Selectable::RefreshTints() {
    for (Selectable* s : ActiveList<Selectable>::Items()) {
        s->RefreshTint();
    }
}

void Selectable::Awake() {
    // A target already set wins; the lookup may find none, and RefreshTint then does nothing.
    if (!_targetGraphic) {
        _targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    ActiveList<Selectable>::Add(this);
    RefreshTint();
}

void Selectable::OnDisable() {
    ActiveList<Selectable>::Remove(this);
    _pressed = false;
    _pointerInside = false;
    if (Graphic* g = _targetGraphic.Get()) {
        g->SetTint(Color::White());
    }
}

void Selectable::RefreshTint() {
    Graphic* g = _targetGraphic.Get();
    if (g == nullptr) {
        return;
    }
    // Tested first, so a control made non-interactable while held shows the disabled colour, not
    // the pressed one.
    if (!IsInteractable()) {
        g->SetTint(_disabledColor);
    } else if (IsPressed()) {
        g->SetTint(_pressedColor);
    } else {
        g->SetTint(_normalColor);
    }
}

} // namespace Platform
