#pragma once

#include "platform/core/Event.h"

namespace AppCore {

// Read side of one layer of volume, pitch, mute and pause; every change is announced.
class IAudioSettingsLayer {
public:
    virtual ~IAudioSettingsLayer() = default;
    virtual float Volume() const = 0;
    virtual float Pitch() const = 0;
    virtual bool Mute() const = 0;
    virtual bool Pause() const = 0;
    // Raised on every set and every tween step, even to the same value; carries the new volume.
    virtual Platform::Event<float>& OnVolumeChanged() = 0;
    // Raised on every set and every tween step, even to the same value; carries the new pitch.
    virtual Platform::Event<float>& OnPitchChanged() = 0;
    // Raised only when mute flips; carries the new value, which Mute() already returns.
    virtual Platform::Event<bool>& OnMute() = 0;
    // Raised only when pause flips; carries the new value, which Pause() already returns.
    virtual Platform::Event<bool>& OnPause() = 0;
};

} // namespace AppCore
