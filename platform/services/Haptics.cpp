/*
 * Plays a pattern on the installed device, or logs its name when there is no device or the device
 * reports failure. The static switch is tested first, so a disabled Play neither reaches the
 * device nor writes a log line.
 */
#include "platform/services/Haptics.h"

#include "platform/core/Log.h"

namespace Platform {

const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
    case HapticPattern::LightImpact:
        return "LightImpact";
    case HapticPattern::MediumImpact:
        return "MediumImpact";
    case HapticPattern::HeavyImpact:
        return "HeavyImpact";
    case HapticPattern::Success:
        return "Success";
    case HapticPattern::Warning:
        return "Warning";
    case HapticPattern::Failure:
        return "Failure";
    case HapticPattern::Selection:
        return "Selection";
    case HapticPattern::Vibrate:
        return "Vibrate";
    case HapticPattern::Default:
        // A value outside the enumerators matches no case and reaches the same return below the
        // switch.
        break;
    }
    return "Default";
}

bool Haptics::Play(HapticPattern pattern) {
    if (!_enabled) {
        return false;
    }
    if (_device && _device->Play(pattern)) {
        return true;
    }
    Log::Info(std::string("Haptics: ") + HapticPatternName(pattern) + " (no haptic device)");
    return false;
}

void Haptics::SetDevice(std::unique_ptr<HapticsDevice> device) {
    _device = std::move(device);
}

void Haptics::Reset() {
    _enabled = true;
    _device.reset();
}

} // namespace Platform
