#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

#include <functional>

namespace QuickPrototyping::UI {

// A widget's place in its button's click list: taken when the widget is enabled, given
// up when it is disabled, so a disabled widget never acts on a click.
class ButtonClickHook {
public:
    // Finds the button of `owner`'s object, reporting through `owner` when there is none.
    void Fetch(const Platform::Component& owner);
    void Attach(std::function<void()> onClick, const Platform::Object* owner);
    void Detach();
    Platform::Button* Button() const { return _button.Get(); }

private:
    Platform::Ref<Platform::Button> _button;
    Platform::EventToken _token{};
    bool _attached = false;
};

} // namespace QuickPrototyping::UI
