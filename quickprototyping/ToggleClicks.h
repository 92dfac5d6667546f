#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Toggle.h"

namespace QuickPrototyping::UI {

// What the widgets beside a host toggle share about it.
class ToggleClicks {
public:
    // The toggle of `owner`'s object, reported through `owner` when there is none.
    static Platform::Toggle* Fetch(const Platform::Component& owner);
    // Whether a click counts: the same rule the toggle itself follows before it flips.
    static bool Accepts(const Platform::Toggle* toggle) {
        return toggle != nullptr && toggle->IsActiveAndEnabled() && toggle->IsInteractable();
    }
};

} // namespace QuickPrototyping::UI
