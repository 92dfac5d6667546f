/*
 * Sends the authored haptic pattern to the vibration service when its toggle is clicked, provided
 * ToggleClicks accepts the click; a missing toggle leaves it silent.
 */
#include "quickprototyping/VibroToggle.h"

#include "appcore/VibroManager.h"
#include "platform/reflect/Fields.h"
#include "quickprototyping/ToggleClicks.h"

namespace QuickPrototyping::UI {

void VibroToggle::Reflect(Platform::Fields& f) {
    f("_vibroType", _vibroType);
}

void VibroToggle::Awake() {
    _toggle = ToggleClicks::Fetch(*this);
}

void VibroToggle::OnPointerClick(const Platform::PointerEventData&) {
    if (ToggleClicks::Accepts(_toggle.Get())) {
        AppCore::VibroManager::Instance()->Call(_vibroType);
    }
}

} // namespace QuickPrototyping::UI
