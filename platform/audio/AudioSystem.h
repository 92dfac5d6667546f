#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceCommand.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AudioClip;
class SceneHost;

// Identifies one playback of one source; stale once that playback is over.
struct VoiceHandle {
    int slot = -1;
    uint64_t id = 0;
    bool Valid() const { return slot >= 0; }
};

// Owns the output device and the voices of all playing sources. One system is
// current at a time; it advances with the scene host's frames in the audio phase.
class AudioSystem {
public:
    enum class Output {
        Null,   // no sound: headless runs and tests
        Device, // the speakers, or the null output with one warning when none opens
    };

    static constexpr int MaxVoices = 256;

    explicit AudioSystem(Output output = Output::Null);
    // Takes a device made elsewhere (for instance a null device that does not render).
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current() { return _current; }

    AudioDevice& Device() { return *_device; }
    bool HasRealDevice() const { return _device->IsReal(); }
    int SampleRate() const { return _device->Mixer().OutputRate(); }

    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }
    // Holds every voice where it is (for instance while the app is in the background).
    void SetPaused(bool paused);
    bool Paused() const { return _paused; }

    int PlayingVoices() const;

    // The audio phase of a frame: advances the null output and retires finished voices.
    void Advance(double seconds);

    // Used by audio sources. A start fails (invalid handle, one warning) only when
    // every voice is taken.
    VoiceHandle Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                      double startFrame = 0);
    void Update(const VoiceHandle& voice, const VoiceParams& params);
    void Seek(const VoiceHandle& voice, double frame);
    void Stop(const VoiceHandle& voice);
    // Still sounding or paused: neither stopped nor run to its end.
    bool IsAlive(const VoiceHandle& voice) const;
    // Clip frames played so far; 0 once the voice is over.
    double Position(const VoiceHandle& voice) const;

private:
    enum class SlotState { Free, Busy, Draining };
    struct Slot {
        SlotState state = SlotState::Free;
        uint64_t id = 0;
        std::shared_ptr<const AudioClip> clip; // the mixer reads its samples until released
        uint64_t lastSequence = 0;             // last command sent for this voice
        uint64_t positionSequence = 0;         // last command that moved the play position
        double expectedPosition = 0;           // what to report until the mixer catches up
    };

    void Hook();
    uint64_t Send(VoiceCommand command);
    const Slot* Find(const VoiceHandle& voice) const;
    void Retire();
    int TakeFreeSlot();

    std::vector<Slot> _slots;
    std::unique_ptr<AudioDevice> _device;
    uint64_t _sequence = 0;
    float _masterVolume = 1;
    bool _paused = false;
    bool _warnedFull = false;
    int _hookId = 0;
    SceneHost* _host = nullptr;
    double _lastClock = 0;

    static inline AudioSystem* _current = nullptr;
    static inline uint64_t _nextVoiceId = 0; // unique across systems, so old handles never match
};

} // namespace Platform
