#pragma once

#include "platform/reflect/Callbacks.h"
#include "platform/reflect/MethodBinder.h"
#include "platform/ui/Selectable.h"
#include <string_view>

namespace Platform {

// A control that runs its click list (the authored calls, then the listeners added
// by code) when it is clicked while enabled and interactable.
class Button : public Selectable, public PointerClickHandler {
public:
    static constexpr std::string_view ContentName = "Button";
    static void Bind(MethodBinder<Button>& bind);
    void Reflect(Fields& f) override;

    Callbacks& OnClick() { return _onClick; }
    // A click from code: the same rules as a pointer click.
    void Click();

    void OnPointerClick(const PointerEventData& data) override;

private:
    Callbacks _onClick;
};

} // namespace Platform
