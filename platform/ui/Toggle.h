#pragma once

#include "platform/core/Event.h"
#include "platform/reflect/Callbacks.h"
#include "platform/reflect/MethodBinder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include <string_view>

namespace Platform {

// An on/off control. A click while enabled and interactable flips it. Every change
// of the state runs the authored value-changed calls and then raises
// OnValueChanged with the new state; its mark graphic shows only while it is on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    static constexpr std::string_view ContentName = "Toggle";
    static void Bind(MethodBinder<Toggle>& bind);
    void Reflect(Fields& f) override;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* Mark() const { return _graphic.Get(); }
    void SetMark(Graphic* graphic);

    Callbacks& ValueChangedCallbacks() { return _onValueChanged; }
    // Raised after the authored callbacks when SetIsOn flips the toggle; carries the new state.
    Event<bool>& OnValueChanged() { return _valueChanged; }

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void Awake() override;

private:
    void ShowMark();

    bool _isOn = true;
    Ref<Graphic> _graphic;
    Callbacks _onValueChanged;
    Event<bool> _valueChanged;
};

} // namespace Platform
