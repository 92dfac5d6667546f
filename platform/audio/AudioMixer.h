#pragma once

#include "platform/audio/VoiceCommand.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

// Sums the playing voices into interleaved stereo float frames. The mixer belongs
// to one thread at a time (the audio callback, or the game thread for the null
// device); the game thread learns what happened through the atomic reports.
class AudioMixer {
public:
    static constexpr int Channels = 2;

    AudioMixer(int outputRate, int voiceCapacity);

    int OutputRate() const { return _outputRate; }
    int VoiceCapacity() const { return static_cast<int>(_voices.size()); }

    // Mixing thread.
    void Apply(const VoiceCommand& command);
    // Overwrites `frames` stereo frames of `out`; a null `out` advances the voices
    // without producing sound (headless runs that nobody listens to).
    void Mix(float* out, int frames);

    // Any thread.
    void SetMasterGain(float gain);
    float MasterGain() const { return _masterGain.load(std::memory_order_relaxed); }
    // While held, output is silence and no voice moves on.
    void SetHeld(bool held) { _held.store(held, std::memory_order_relaxed); }
    bool Held() const { return _held.load(std::memory_order_relaxed); }

    // Game thread: what the mixer last reported for a slot.
    uint64_t LastAppliedSequence() const { return _applied.load(std::memory_order_acquire); }
    bool HasEnded(int slot, uint64_t voiceId) const;
    // Clip frames played by the voice, or a negative value when the slot reports another voice.
    double Position(int slot, uint64_t voiceId) const;
    int ActiveVoices() const { return _active.load(std::memory_order_relaxed); }

    // Above this level the limiter bends the signal smoothly towards full scale,
    // so summed voices never wrap or clip hard.
    static constexpr float LimiterKnee = 0.9f;
    static float Limit(float sample);

private:
    struct Voice {
        bool active = false;
        uint64_t id = 0;
        const float* samples = nullptr;
        const int16_t* pcm16 = nullptr; // instead of samples
        uint32_t frames = 0;
        uint8_t channels = 1;
        double rateRatio = 1;  // clip rate over output rate
        uint64_t position = 0; // clip frames in 32.32 fixed point, so long clips keep exact time
        uint64_t step = 0;
        float gain = 1;
        float currentGain = 1; // ramped towards gain over a buffer to avoid clicks
        bool loop = false;
        bool paused = false;
    };
    struct Report {
        std::atomic<uint64_t> id{0};
        std::atomic<uint64_t> position{0};
        std::atomic<uint64_t> endedId{0};
    };

    void SetParams(Voice& v, const VoiceParams& p);
    void Finish(int slot);
    // Returns false when the voice ended inside the span.
    template <int ClipChannels, class Sample>
    bool MixVoice(Voice& v, const Sample* s, float* out, int frames, float master);
    bool MixVoice(Voice& v, float* out, int frames, float master);
    bool AdvanceVoice(Voice& v, int frames);
    void Publish(int slot);

    int _outputRate;
    std::vector<Voice> _voices;
    std::unique_ptr<Report[]> _reports;
    std::atomic<uint64_t> _applied{0};
    std::atomic<float> _masterGain{1};
    std::atomic<bool> _held{false};
    std::atomic<int> _active{0};
};

} // namespace Platform
