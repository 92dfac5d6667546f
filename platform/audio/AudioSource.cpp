/*
 * Turns a scene object's sound settings into calls on the current audio system. The source keeps a
 * voice handle and its own paused flag; whether the voice still lives is asked of the system each
 * time. Setters that affect the mix store the value first and then send the full set from Params.
 * The handle may outlive its voice, which is fine because the system ignores calls for a voice it
 * no longer knows.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
} // namespace

AudioSource::~AudioSource() {
    Stop();
}

// The voice handle and the paused flag are left out, as they describe a running playback and not
// authored content.
void AudioSource::Reflect(Fields& f) {
    f("_clip", _clip);
    f("_playOnAwake", _playOnAwake);
    f("_loop", _loop);
    f("_mute", _mute);
    f("_volume", _volume);
    f("_pitch", _pitch);
    f("_spatialBlend", _spatialBlend);
    f("_minDistance", _minDistance);
    f("_maxDistance", _maxDistance);
}

void AudioSource::Bind(MethodBinder<AudioSource>& bind) {
    bind("Play", &AudioSource::Play);
    bind("Pause", &AudioSource::Pause);
    bind("UnPause", &AudioSource::UnPause);
    bind("Stop", &AudioSource::Stop);
}

// This runs on each enabling, so a source that is switched off and on again starts its clip from
// the beginning.
void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

VoiceParams AudioSource::Params() const {
    VoiceParams p;
    // Authored values arrive without the setters' checks; the mixer gets clean ones.
    p.gain = _mute ? 0.0f : Clamp01(_volume);
    p.pitch = std::isfinite(_pitch) ? std::max(_pitch, 0.0f) : 0.0f;
    p.loop = _loop;
    p.paused = _paused;
    return p;
}

bool AudioSource::HasVoice() const {
    AudioSystem* system = AudioSystem::Current();
    return system != nullptr && system->IsAlive(_voice);
}

void AudioSource::PushParams() {
    if (AudioSystem* system = AudioSystem::Current()) {
        system->Update(_voice, Params());
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) {
        return;
    }
    // The old voice must go before the clip changes, because Time and SetTime convert with the
    // sample rate of _clip.
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    PushParams();
}

void AudioSource::SetVolume(float volume) {
    _volume = Clamp01(volume);
    PushParams();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::isfinite(pitch) ? std::max(pitch, 0.0f) : 0.0f;
    PushParams();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    PushParams();
}

void AudioSource::SetSpatialBlend(float blend) {
    // Nothing is pushed, since Params does not carry the blend.
    _spatialBlend = Clamp01(blend);
}

void AudioSource::Play() {
    // Stopping first also clears _paused, so Params starts the new voice unpaused. It happens even
    // when the checks below then refuse to play.
    Stop();
    if (!_clip || _clip->Frames() == 0) {
        return;
    }
    if (!IsActiveAndEnabled()) {
        LogWarning("it cannot play while it is disabled or inactive.");
        return;
    }
    AudioSystem* system = AudioSystem::Current();
    if (system == nullptr) {
        // The flag is shared by all sources, so a scene full of them logs this once.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("No audio system is running; sounds are not played.");
        }
        return;
    }
    _voice = system->Start(_clip, Params());
}

void AudioSource::Pause() {
    // Without a living voice the flag stays unset; otherwise a later UnPause would act on a pause
    // that never happened.
    if (_paused || !HasVoice()) {
        return;
    }
    _paused = true;
    PushParams();
}

void AudioSource::UnPause() {
    if (!_paused) {
        return;
    }
    _paused = false;
    PushParams();
}

void AudioSource::Stop() {
    if (AudioSystem* system = AudioSystem::Current()) {
        system->Stop(_voice);
    }
    _voice = {};
    _paused = false;
}

bool AudioSource::IsPlaying() const {
    return !_paused && HasVoice();
}

bool AudioSource::IsPaused() const {
    // A seek to the end can finish a paused voice while _paused stays set, so the flag alone is
    // not enough.
    return _paused && HasVoice();
}

float AudioSource::Time() const {
    AudioSystem* system = AudioSystem::Current();
    if (system == nullptr || !_clip || !system->IsAlive(_voice)) {
        return 0;
    }
    // The position counts clip frames, so pitch does not matter here: frame 22050 of a 44100 Hz
    // clip is 0.5 seconds.
    return static_cast<float>(system->Position(_voice) / _clip->SampleRate());
}

void AudioSource::SetTime(float seconds) {
    AudioSystem* system = AudioSystem::Current();
    if (system != nullptr && _clip && std::isfinite(seconds)) {
        system->Seek(_voice, static_cast<double>(std::max(seconds, 0.0f)) * _clip->SampleRate());
    }
}

} // namespace Platform
