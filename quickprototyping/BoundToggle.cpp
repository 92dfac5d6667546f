/*
 * Keeps a toggle in line with a setting that a subclass reads, inverts and watches. A click only
 * calls Invert and nothing here refreshes the toggle afterwards, so the subclass's subscription
 * has to call UpdateToggle.
 */
#include "quickprototyping/BoundToggle.h"

#include "platform/core/SceneObject.h"
#include "quickprototyping/ToggleClicks.h"

namespace QuickPrototyping::UI {

void BoundToggle::Awake() {
    _toggle = ToggleClicks::Fetch(*this);
    if (Platform::Toggle* toggle = _toggle.Get()) {
        const auto& components = GetSceneObject()->Components();
        // Whichever of the two is met first decides: reaching this component before the toggle
        // means the order is wrong.
        for (const auto& c : components) {
            if (c.get() == this) {
                LogWarning("its Toggle comes after it on the object, so a click flips the toggle away from "
                           "the setting; put the Toggle first.");
                break;
            }
            if (c.get() == toggle) {
                break;
            }
        }
    }
}

void BoundToggle::Start() {
    UpdateToggle();
}

void BoundToggle::OnEnable() {
    // Subscribing before reading leaves no gap for a missed change, and the read picks up changes
    // made while disabled.
    Subscribe();
    UpdateToggle();
}

void BoundToggle::OnDisable() {
    Unsubscribe();
}

void BoundToggle::UpdateToggle() {
    if (Platform::Toggle* toggle = _toggle.Get()) {
        toggle->SetIsOn(CurrentValue());
    }
}

void BoundToggle::OnPointerClick(const Platform::PointerEventData&) {
    if (ToggleClicks::Accepts(_toggle.Get())) {
        Invert();
    }
}

} // namespace QuickPrototyping::UI
