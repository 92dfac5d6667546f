#pragma once

#include <cstddef>
#include <vector>

namespace SoundBaker {

// Interleaved float samples at one rate; sounds are rendered into these and mixed together.
class SampleBuffer {
public:
    SampleBuffer(int rate, int channels, double seconds);

    int Rate() const { return _rate; }
    int Channels() const { return _channels; }
    size_t Frames() const { return _samples.size() / static_cast<size_t>(_channels); }
    double Seconds() const { return static_cast<double>(Frames()) / _rate; }

    float& At(size_t frame, int channel) {
        return _samples[frame * static_cast<size_t>(_channels) + channel];
    }
    float At(size_t frame, int channel) const {
        return _samples[frame * static_cast<size_t>(_channels) + channel];
    }
    // Adds a mono sample to a frame, spread by pan (-1 left .. 1 right) on stereo buffers.
    // Frames past the end are ignored, so instruments may ring out freely.
    void Add(size_t frame, float value, float pan = 0);

    std::vector<float>& Samples() { return _samples; }
    const std::vector<float>& Samples() const { return _samples; }

private:
    int _rate;
    int _channels;
    std::vector<float> _samples;
};

} // namespace SoundBaker
