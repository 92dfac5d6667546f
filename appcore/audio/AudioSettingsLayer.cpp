/*
 * Stores the four settings of one mix level and announces changes through events. Setting a volume
 * or pitch first stops its glide, which would otherwise overwrite the new value at its next step.
 * Values are stored before the event is raised, so a handler that reads the layer sees the new
 * one.
 */
#include "appcore/audio/AudioSettingsLayer.h"

#include "platform/reflect/Fields.h"
#include "platform/tween/Tweens.h"

namespace AppCore {

AudioSettingsLayer::~AudioSettingsLayer() {
    // The glides write into this layer; they must not outlive it.
    _volumeTween.Kill();
    _pitchTween.Kill();
}

// Values written through these references raise no event, and glides are not part of the data.
void AudioSettingsLayer::Reflect(Platform::Fields& f) {
    f("_volume", _volume);
    f("_pitch", _pitch);
    f("_mute", _mute);
    f("_pause", _pause);
}

void AudioSettingsLayer::SetVolume(float volume) {
    StopVolumeTween();
    _volume = volume;
    _onVolumeChanged.Raise(volume);
}

void AudioSettingsLayer::SetPitch(float pitch) {
    StopPitchTween();
    _pitch = pitch;
    _onPitchChanged.Raise(pitch);
}

void AudioSettingsLayer::SetMute(bool mute) {
    if (mute == _mute) {
        return;
    }
    _mute = mute;
    _onMute.Raise(mute);
}

void AudioSettingsLayer::SetPause(bool pause) {
    if (pause == _pause) {
        return;
    }
    _pause = pause;
    _onPause.Raise(pause);
}

void AudioSettingsLayer::Reset() {
    StopVolumeTween();
    StopPitchTween();
    // Starting from volume 0.5 and muted, listeners get volume 1, pitch 1 and mute false, but no
    // pause event.
    SetVolume(1);
    SetPitch(1);
    SetMute(false);
    SetPause(false);
}

Platform::Tween AudioSettingsLayer::TweenVolume(float endValue, float duration) {
    StopVolumeTween();
    _volumeTween = Platform::Tweens::To([this] { return _volume; },
                                        [this](float v) { OnVolumeTweenUpdate(v); }, endValue, duration);
    return _volumeTween;
}

Platform::Tween AudioSettingsLayer::TweenPitch(float endValue, float duration, Platform::Ease) {
    StopPitchTween();
    _pitchTween = Platform::Tweens::To([this] { return _pitch; }, [this](float v) { OnPitchTweenUpdate(v); },
                                       endValue, duration);
    return _pitchTween;
}

void AudioSettingsLayer::StopVolumeTween() {
    _volumeTween.Kill();
    _volumeTween = {};
}

void AudioSettingsLayer::StopPitchTween() {
    _pitchTween.Kill();
    _pitchTween = {};
}

// Stores and announces directly, because SetVolume would kill the very glide that is making this
// step.
void AudioSettingsLayer::OnVolumeTweenUpdate(float value) {
    _volume = value;
    _onVolumeChanged.Raise(value);
}

void AudioSettingsLayer::OnPitchTweenUpdate(float value) {
    _pitch = value;
    _onPitchChanged.Raise(value);
}

} // namespace AppCore
