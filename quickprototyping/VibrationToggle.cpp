/*
 * Mirrors the vibration service in a toggle: the service holds the state, a click inverts it
 * there, and the service's event brings the toggle up to date.
 */
#include "quickprototyping/VibrationToggle.h"

#include "appcore/VibroManager.h"

namespace QuickPrototyping::UI {

bool VibrationToggle::CurrentValue() const {
    return AppCore::VibroManager::Instance()->Enabled();
}

// Leaves the toggle's look alone; the refresh comes through OnVibroEnabled, so changes made
// elsewhere are shown the same way.
void VibrationToggle::Invert() {
    AppCore::IVibroManager* vibro = AppCore::VibroManager::Instance();
    vibro->SetEnabled(!vibro->Enabled());
}

void VibrationToggle::Subscribe() {
    AppCore::VibroManager::Instance()->OnEnabled().Subscribe(this, &VibrationToggle::OnVibroEnabled);
}

void VibrationToggle::Unsubscribe() {
    // Without making a service: at shutdown it may be gone before the toggle.
    if (AppCore::IVibroManager* vibro = AppCore::VibroManager::Registered()) {
        vibro->OnEnabled().Unsubscribe(this, &VibrationToggle::OnVibroEnabled);
    }
}

void VibrationToggle::OnVibroEnabled(bool) {
    UpdateToggle();
}

} // namespace QuickPrototyping::UI
