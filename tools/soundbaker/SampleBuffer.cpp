/*
 * Allocates a zeroed, interleaved buffer and mixes mono samples into it by addition.
 */
#include "tools/soundbaker/SampleBuffer.h"

#include <cmath>

namespace SoundBaker {

SampleBuffer::SampleBuffer(int rate, int channels, double seconds)
    : _rate(rate), _channels(channels),
      _samples(static_cast<size_t>(std::llround(seconds * rate)) * static_cast<size_t>(channels), 0.0f) {}

void SampleBuffer::Add(size_t frame, float value, float pan) {
    if (frame >= Frames()) {
        return;
    }
    if (_channels == 1) {
        At(frame, 0) += value;
        return;
    }
    // Constant-power pan keeps a sound equally loud wherever it sits.
    float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    // The 1.414 factor makes a centred sound add exactly value to both sides, as on mono; hard
    // left adds 1.414 times value to one side.
    At(frame, 0) += value * std::cos(angle) * 1.41421356f;
    At(frame, 1) += value * std::sin(angle) * 1.41421356f;
}

} // namespace SoundBaker
