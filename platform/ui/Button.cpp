/*
 * Sends pointer clicks and clicks from code through the same check in Click, so the listeners run
 * only while the button is usable.
 */
#include "platform/ui/Button.h"

#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

namespace Platform {

void Button::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("onClick", _onClick);
}

void Button::Bind(MethodBinder<Button>& bind) {
    bind("Click", &Button::Click);
}

void Button::Click() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        _onClick.Invoke();
    }
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

} // namespace Platform
