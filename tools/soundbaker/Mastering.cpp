/*
 * Processes a finished buffer in place, without changing its length. Normalise sets the final
 * peak, so steps that alter levels belong before it. Echo builds its repeats in a separate line
 * and mixes them in afterwards, which keeps the source dry while it is being read.
 */
#include "tools/soundbaker/Mastering.h"

#include <algorithm>
#include <cmath>

namespace SoundBaker {

void Mastering::Normalise(SampleBuffer& buffer, float peak) {
    float loudest = 0;
    for (float s : buffer.Samples()) {
        loudest = std::max(loudest, std::fabs(s));
    }
    // Silence has no peak to divide by, so it is left alone.
    if (loudest <= 0) {
        return;
    }
    float scale = peak / loudest;
    for (float& s : buffer.Samples()) {
        s *= scale;
    }
}

void Mastering::FadeEdges(SampleBuffer& buffer, double fadeIn, double fadeOut) {
    const size_t frames = buffer.Frames();
    // Each fade is capped at the buffer's length; in a very short sound the two overlap and
    // multiply.
    const size_t in = std::min(frames, static_cast<size_t>(fadeIn * buffer.Rate()));
    const size_t out = std::min(frames, static_cast<size_t>(fadeOut * buffer.Rate()));
    for (int c = 0; c < buffer.Channels(); ++c) {
        for (size_t i = 0; i < in; ++i) {
            buffer.At(i, c) *= static_cast<float>(i) / static_cast<float>(in);
        }
        for (size_t i = 0; i < out; ++i) {
            buffer.At(frames - 1 - i, c) *= static_cast<float>(i) / static_cast<float>(out);
        }
    }
}

void Mastering::Saturate(SampleBuffer& buffer, float drive) {
    // Dividing by tanh(drive) maps 1 back to 1, so drive must not be zero. At drive 1.2 an input
    // of 0.5 becomes about 0.64.
    float norm = 1.0f / std::tanh(drive);
    for (float& s : buffer.Samples()) {
        s = std::tanh(s * drive) * norm;
    }
}

void Mastering::Echo(SampleBuffer& buffer, double delay, float feedback, float mix) {
    const size_t frames = buffer.Frames();
    const size_t lag = static_cast<size_t>(delay * buffer.Rate());
    if (lag == 0 || lag >= frames) {
        return;
    }
    const int channels = buffer.Channels();
    // The echo line ping-pongs between the channels on stereo buffers.
    std::vector<float> line(frames * static_cast<size_t>(channels), 0.0f);
    for (size_t i = lag; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            int from = channels == 2 ? 1 - c : c;
            float dry = buffer.At(i - lag, from);
            // Reading the line one lag back turns each echo into the source of the next. With
            // feedback 0.35 and mix 0.3 the repeats come at 0.3, 0.105 and about 0.037.
            float wet = line[(i - lag) * static_cast<size_t>(channels) + static_cast<size_t>(from)];
            line[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = dry + wet * feedback;
        }
    }
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            buffer.At(i, c) += line[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] * mix;
        }
    }
}

} // namespace SoundBaker
