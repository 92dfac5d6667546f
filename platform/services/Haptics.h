#pragma once

#include <memory>
#include <string>

namespace Platform {

// The patterns the haptic layer knows. Anything a device cannot tell apart falls
// back to its default pattern.
enum class HapticPattern {
    LightImpact,
    MediumImpact,
    HeavyImpact,
    Success,
    Warning,
    Failure,
    Selection,
    Vibrate,
    Default,
};

const char* HapticPatternName(HapticPattern pattern);

// Something that can render a pattern: a rumbling gamepad, a phone's motor.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    // False when the pattern could not be felt (no controller plugged in, no motor).
    virtual bool Play(HapticPattern pattern) = 0;
    virtual std::string Name() const = 0;
};

// Haptic feedback with one global switch. The switch starts on; while it is off
// every pattern is silent. Patterns that no device can render are logged instead,
// so headless runs and machines without a gamepad still show what was played.
class Haptics {
public:
    static bool Enabled() { return _enabled; }
    static void SetEnabled(bool enabled) { _enabled = enabled; }

    // True when a device rendered the pattern.
    static bool Play(HapticPattern pattern);

    // Replaces the device; null leaves only the log.
    static void SetDevice(std::unique_ptr<HapticsDevice> device);
    static HapticsDevice* Device() { return _device.get(); }

    // Back to the starting state of a launch: switch on, no device.
    static void Reset();

private:
    static inline bool _enabled = true;
    static inline std::unique_ptr<HapticsDevice> _device;
};

} // namespace Platform
