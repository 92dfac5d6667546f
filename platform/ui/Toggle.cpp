/*
 * Holds an on/off state and shows it through the alpha of a mark graphic. A click goes through
 * SetIsOn, which updates the state and mark before telling listeners.
 */
#include "platform/ui/Toggle.h"

#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace Platform {

void Toggle::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("isOn", _isOn);
    f("graphic", _graphic);
    f("onValueChanged", _onValueChanged);
}

void Toggle::Bind(MethodBinder<Toggle>& bind) {
    bind("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    // Setting the current state again does nothing, so listeners hear only of real flips.
    if (on == _isOn) {
        return;
    }
    SetIsOnWithoutNotify(on);
    _onValueChanged.Invoke();
    _valueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowMark();
}

void Toggle::SetMark(Graphic* graphic) {
    _graphic = graphic;
    ShowMark();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowMark();
}

void Toggle::ShowMark() {
    if (Graphic* g = _graphic.Get()) {
        // Only the alpha changes, so the mark keeps its tint colour while hidden.
        g->SetTint(g->Tint().WithAlpha(_isOn ? 1.0f : 0.0f));
    }
}

} // namespace Platform
