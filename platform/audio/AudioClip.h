#pragma once

#include "platform/audio/AudioSamples.h"
#include "platform/reflect/Asset.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A sound in memory: interleaved samples, one or two channels, at the rate it was
// recorded or made at (the mixer resamples while it plays). A clip made in code keeps its
// floats; one read from a 16-bit file keeps the file's 16-bit values, half the memory of
// floats (the music alone is megabytes), and the mixer converts them as it reads.
class AudioClip : public Asset {
public:
    // Throws std::invalid_argument for a rate that is not positive, a channel count
    // other than 1 or 2, or samples that do not fill whole frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples);
    // Reads a WAV file (any encoding SDL understands); 16-bit files stay 16-bit, others
    // are converted to float.
    // Throws std::runtime_error naming the file and what is wrong with it.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file);

    const std::string& Name() const { return _name; }
    float Length() const { return static_cast<float>(LengthSeconds()); }
    double LengthSeconds() const { return static_cast<double>(Frames()) / _sampleRate; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    size_t Frames() const { return SampleCount() / static_cast<size_t>(_channels); }
    AudioSamples Samples() const {
        return {_floats.data(), _pcm16.empty() ? nullptr : _pcm16.data(), SampleCount()};
    }

private:
    size_t SampleCount() const { return _pcm16.empty() ? _floats.size() : _pcm16.size(); }
    void Check() const;

    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<float> _floats;
    std::vector<int16_t> _pcm16;
};

} // namespace Platform
