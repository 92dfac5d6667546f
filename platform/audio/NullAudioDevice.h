#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace Platform {

// Output for headless runs, tests and machines without sound: mixes on the game
// thread, in step with the frames' real time, so playback ends on a known frame.
class NullAudioDevice : public AudioDevice {
public:
    static constexpr int DefaultRate = 48000;

    // With `render` off the voices advance but no samples are computed.
    explicit NullAudioDevice(int voiceCapacity, int sampleRate = DefaultRate, bool render = true);

    const std::string& Name() const override { return _name; }
    bool IsReal() const override { return false; }
    void Submit(const VoiceCommand& command) override { _mixer.Apply(command); }
    void Advance(double seconds) override;
    void Flush() override {}
    AudioMixer& Mixer() override { return _mixer; }
    const AudioMixer& Mixer() const override { return _mixer; }

    // Interleaved stereo frames mixed by the last Advance.
    const std::vector<float>& LastOutput() const { return _lastOutput; }
    int64_t FramesMixed() const { return _framesMixed; }

private:
    std::string _name = "null";
    AudioMixer _mixer;
    bool _render;
    double _clock = 0;
    int64_t _framesMixed = 0;
    std::vector<float> _lastOutput;
};

} // namespace Platform
