/*
 * Passes haptic calls to the client picked by Setup and stores the on/off choice. Without a
 * client, Call does nothing and Enabled is false.
 */
#include "appcore/VibroManager.h"

#include "appcore/AppCoreSettings.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/services/Preferences.h"

namespace AppCore {

using Platform::Preferences;

void VibroManager::Setup() {
    const VibroManagerSettings& settings = AppCoreSettings::Instance()->vibro;
    if (settings.enabled && settings.client) {
        // Must be stored before Init: VornellVibroClient asks this manager's Enabled() from there,
        // which is false while the pointer is null.
        _vibroClient = settings.client;
        _vibroClient->Init();
    }
}

bool VibroManager::Enabled() const {
    return _vibroClient && _vibroClient->Enabled() && Preferences::GetInt(EnabledKey, 1) == 1;
}

void VibroManager::SetEnabled(bool enabled) {
    Preferences::SetInt(EnabledKey, enabled ? 1 : 0);
    if (_vibroClient) {
        _vibroClient->SetEnabled(enabled);
    }
    // Raised last, so a listener that reads Enabled() sees the new choice.
    _onEnabled.Raise(enabled);
}

void VibroManager::Call(VibroType vibroType) {
    if (_vibroClient) {
        _vibroClient->Call(vibroType);
    }
}

void VibroManager::Bind(Platform::MethodBinder<VibroManager>& bind) {
    bind("Call", &VibroManager::Call);
    bind("SetEnabled", &VibroManager::SetEnabled);
}

} // namespace AppCore
