#pragma once

#include "platform/reflect/Asset.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A sound in memory: interleaved float samples, one or two channels, at the rate
// it was recorded or made at (the mixer resamples while it plays).
class AudioClip : public Asset {
public:
    // Throws std::invalid_argument for a rate that is not positive, a channel count
    // other than 1 or 2, or samples that do not fill whole frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples);
    // Reads a WAV file (any encoding SDL understands) and converts it to float.
    // Throws std::runtime_error naming the file and what is wrong with it.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file);

    const std::string& Name() const { return _name; }
    float Length() const { return static_cast<float>(LengthSeconds()); }
    double LengthSeconds() const { return static_cast<double>(Frames()) / _sampleRate; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    size_t Frames() const { return _samples.size() / static_cast<size_t>(_channels); }
    const std::vector<float>& Samples() const { return _samples; }

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<float> _samples;
};

} // namespace Platform
