#include "platform/audio/NullAudioDevice.h"

#include <cmath>

namespace Platform {

NullAudioDevice::NullAudioDevice(int voiceCapacity, int sampleRate, bool render)
    : _mixer(sampleRate, voiceCapacity), _render(render) {}

void NullAudioDevice::Advance(double seconds) {
    if (!(seconds > 0)) {
        _lastOutput.clear();
        return;
    }
    // Frames come from the running total, so rounding never drifts over a long run.
    _clock += seconds;
    int64_t target = std::llround(_clock * _mixer.OutputRate());
    int frames = static_cast<int>(target - _framesMixed);
    _framesMixed = target;
    if (!_render) {
        _mixer.Mix(nullptr, frames);
        return;
    }
    _lastOutput.resize(static_cast<size_t>(frames) * AudioMixer::Channels);
    _mixer.Mix(_lastOutput.data(), frames);
}

} // namespace Platform
