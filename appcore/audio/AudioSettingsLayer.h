#pragma once

#include "appcore/audio/IAudioSettingsLayer.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Fields;
}

namespace AppCore {

// Volume, pitch, mute and pause of one level of the mix (a stream, a group or the
// master), with at most one glide per setting. No range is enforced: what the
// output does with the values is the output's business.
class AudioSettingsLayer final : public IAudioSettingsLayer {
public:
    AudioSettingsLayer() = default;
    ~AudioSettingsLayer() override;
    AudioSettingsLayer(const AudioSettingsLayer&) = delete;
    AudioSettingsLayer& operator=(const AudioSettingsLayer&) = delete;

    float Volume() const override { return _volume; }
    float Pitch() const override { return _pitch; }
    bool Mute() const override { return _mute; }
    bool Pause() const override { return _pause; }

    // Stops a running volume glide and announces the value, also an unchanged one.
    void SetVolume(float volume);
    void SetPitch(float pitch);
    // Announced only when the flag changes.
    void SetMute(bool mute);
    void SetPause(bool pause);

    // Back to volume 1, pitch 1, not muted, not paused, with no glide running.
    void Reset();

    // Glides from the current value; every step is stored and announced. The tween is
    // returned so the caller can set it up further.
    Platform::Tween TweenVolume(float endValue, float duration);
    // The ease is accepted for callers' sake; the glide uses the tween library's default.
    Platform::Tween TweenPitch(float endValue, float duration, Platform::Ease ease);
    // Leave the value where the glide left it.
    void StopVolumeTween();
    void StopPitchTween();

    Platform::Event<float>& OnVolumeChanged() override { return _onVolumeChanged; }
    Platform::Event<float>& OnPitchChanged() override { return _onPitchChanged; }
    Platform::Event<bool>& OnMute() override { return _onMute; }
    Platform::Event<bool>& OnPause() override { return _onPause; }

    void Reflect(Platform::Fields& f);

private:
    void OnVolumeTweenUpdate(float value);
    void OnPitchTweenUpdate(float value);

    float _volume = 1;
    float _pitch = 1;
    bool _mute = false;
    bool _pause = false;
    Platform::Tween _volumeTween;
    Platform::Tween _pitchTween;
    Platform::Event<float> _onVolumeChanged;
    Platform::Event<float> _onPitchChanged;
    Platform::Event<bool> _onMute;
    Platform::Event<bool> _onPause;
};

} // namespace AppCore
