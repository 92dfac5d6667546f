#pragma once

#include "platform/audio/AudioSystem.h"
#include "platform/core/Behaviour.h"
#include "platform/reflect/MethodBinder.h"

#include <memory>
#include <string_view>

namespace Platform {

class AudioClip;

// Plays a clip on a scene object. Playback runs on the current audio system; the
// spatial settings are kept for content and callers, the mix itself is plain stereo.
class AudioSource : public Behaviour {
public:
    static constexpr std::string_view ContentName = "AudioSource";
    static void Bind(MethodBinder<AudioSource>& bind);
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // A new clip stops what was playing; the next Play starts the new one.
    void SetClip(std::shared_ptr<AudioClip> clip);

    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    float Volume() const { return _volume; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    // Playback rate; 2 plays an octave up in half the time. Values below 0 count as 0.
    void SetPitch(float pitch);
    bool Mute() const { return _mute; }
    // A muted source keeps playing silently, so it stays in time.
    void SetMute(bool mute);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float distance) { _minDistance = distance; }
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance) { _maxDistance = distance; }

    // From the start of the clip, also when paused or already playing.
    void Play();
    void Pause();
    // Resumes a paused playback; does nothing otherwise.
    void UnPause();
    void Stop();
    // True while the clip sounds: not paused, not stopped, not run to its end.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip while playing or paused; 0 once stopped or ended.
    float Time() const;
    // Moves a playing or paused playback; a time at or past the end finishes it.
    void SetTime(float seconds);

    void Reflect(Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceParams Params() const;
    void PushParams();
    bool HasVoice() const;

    std::shared_ptr<AudioClip> _clip;
    bool _playOnAwake = true;
    bool _loop = false;
    bool _mute = false;
    float _volume = 1;
    float _pitch = 1;
    float _spatialBlend = 0;
    float _minDistance = 1;
    float _maxDistance = 500;

    VoiceHandle _voice;
    bool _paused = false;
};

} // namespace Platform
