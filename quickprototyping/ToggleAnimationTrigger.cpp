/*
 * Awake caches the toggle, and each pointer click that ToggleClicks accepts runs the inherited
 * OnTrigger; clicks on a disabled or non-interactable toggle do nothing.
 */
#include "quickprototyping/ToggleAnimationTrigger.h"

#include "platform/core/SceneObject.h"
#include "quickprototyping/ToggleClicks.h"

namespace QuickPrototyping::UI {

void ToggleAnimationTrigger::Awake() {
    _toggle = ToggleClicks::Fetch(*this);
}

void ToggleAnimationTrigger::OnPointerClick(const Platform::PointerEventData&) {
    if (ToggleClicks::Accepts(_toggle.Get())) {
        OnTrigger();
    }
}

} // namespace QuickPrototyping::UI
