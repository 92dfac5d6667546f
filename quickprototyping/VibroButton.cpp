/*
 * Sends the authored haptic pattern to the vibration service on each button click, listening only
 * while enabled: OnEnable attaches the handler and OnDisable detaches it.
 */
#include "quickprototyping/VibroButton.h"

#include "appcore/VibroManager.h"
#include "platform/reflect/Fields.h"

namespace QuickPrototyping::UI {

void VibroButton::Reflect(Platform::Fields& f) {
    f("_vibroType", _vibroType);
}

void VibroButton::Awake() {
    _button.Fetch(*this);
}

void VibroButton::OnEnable() {
    _button.Attach([this] { OnClick(); }, this);
}

void VibroButton::OnDisable() {
    _button.Detach();
}

void VibroButton::OnClick() {
    AppCore::VibroManager::Instance()->Call(_vibroType);
}

} // namespace QuickPrototyping::UI
