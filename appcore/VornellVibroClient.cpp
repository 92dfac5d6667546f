/*
 * Translates VibroType values into platform haptic patterns and plays them. The on/off state lives
 * in Platform::Haptics and not in the object.
 */
#include "appcore/VornellVibroClient.h"

#include "appcore/VibroManager.h"

namespace AppCore {

using Platform::HapticPattern;
using Platform::Haptics;

bool VornellVibroClient::Enabled() const {
    return Haptics::Enabled();
}

void VornellVibroClient::SetEnabled(bool enabled) {
    Haptics::SetEnabled(enabled);
}

void VornellVibroClient::Init() {
    // The manager's Enabled() asks its client as well as the preferences. When this is that
    // client, the result is true only if the platform switch is already on and the stored value is
    // 1.
    SetEnabled(VibroManager::Instance()->Enabled());
}

void VornellVibroClient::Call(VibroType vibroType) {
    Haptics::Play(PatternOf(vibroType));
}

HapticPattern VornellVibroClient::PatternOf(VibroType vibroType) {
    switch (vibroType) {
    case VibroType::ImpactLight:
        return HapticPattern::LightImpact;
    case VibroType::ImpactMedium:
        return HapticPattern::MediumImpact;
    case VibroType::ImpactHeavy:
        return HapticPattern::HeavyImpact;
    case VibroType::NotificationSuccess:
        return HapticPattern::Success;
    case VibroType::NotificationWarning:
        return HapticPattern::Warning;
    case VibroType::NotificationError:
        return HapticPattern::Failure;
    case VibroType::Selection:
        return HapticPattern::Selection;
    case VibroType::Vibrate:
        return HapticPattern::Vibrate;
    }
    // Reached only by a number that matches no enumerator, such as 8 cast to VibroType.
    return HapticPattern::Default;
}

} // namespace AppCore
