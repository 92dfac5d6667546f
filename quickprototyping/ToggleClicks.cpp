/*
 * Looks up the host toggle once for a widget; a missing one is logged and returned as null, which
 * Accepts then refuses.
 */
#include "quickprototyping/ToggleClicks.h"

#include "platform/core/SceneObject.h"

namespace QuickPrototyping::UI {

Platform::Toggle* ToggleClicks::Fetch(const Platform::Component& owner) {
    auto* toggle = owner.GetComponent<Platform::Toggle>();
    if (toggle == nullptr) {
        owner.LogError("its object has no Toggle; it never hears a click.");
    }
    return toggle;
}

} // namespace QuickPrototyping::UI
