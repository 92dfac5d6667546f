/*
 * Builds sound clips from samples made in code or from WAV files. Both constructors pass through
 * Check, so a clip that exists has a positive rate, one or two channels and whole frames. LoadWav
 * copies 16-bit mono or stereo data as it is and lets SDL convert the rest to float, and its
 * failures leave as a runtime_error naming the file.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace Platform {

namespace {
// Longest clip the mixer's fixed-point position can address.
constexpr size_t MaxFrames = std::numeric_limits<uint32_t>::max() - 1;

// Frees SDL's buffer on every way out of LoadWav, the throws included.
struct WavBuffer {
    Uint8* data = nullptr;
    ~WavBuffer() { SDL_FreeWAV(data); }
};

std::runtime_error BadFile(const std::filesystem::path& file, const std::string& why) {
    // Appended piece by piece: g++ 12 at -O3 misreads a chain of + on a one-character literal.
    std::string message = "'";
    message += file.string();
    message += "' is not a usable sound: ";
    message += why;
    return std::runtime_error(message);
}
} // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _floats(std::move(samples)) {
    Check();
    // One bad value would poison the whole mix; silence it instead.
    for (float& s : _floats) {
        if (!std::isfinite(s)) {
            s = 0;
        }
    }
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _pcm16(std::move(samples)) {
    Check();
}

void AudioClip::Check() const {
    if (_sampleRate <= 0) {
        throw std::invalid_argument("audio clip '" + _name + "': the sample rate must be positive");
    }
    // Tested before the sample count, which is divided by the channel count below.
    if (_channels != 1 && _channels != 2) {
        throw std::invalid_argument("audio clip '" + _name + "': only mono and stereo clips are supported");
    }
    // Five samples in stereo, for example, would leave half a frame.
    if (SampleCount() % static_cast<size_t>(_channels) != 0) {
        throw std::invalid_argument("audio clip '" + _name + "': the samples do not fill whole frames");
    }
    if (Frames() > MaxFrames) {
        throw std::invalid_argument("audio clip '" + _name + "' is too long");
    }
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples) {
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file) {
    SDL_AudioSpec wavFormat{};
    WavBuffer wav;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.string().c_str(), &wavFormat, &wav.data, &length) == nullptr) {
        throw BadFile(file, SDL_GetError());
    }
    if (wav.data == nullptr || length == 0 || wavFormat.channels == 0) {
        throw BadFile(file, "it contains no samples");
    }
    // Keep the rate (the mixer resamples anyway); fold anything wider than stereo.
    int channels = wavFormat.channels == 1 ? 1 : 2;
    // Only 16-bit samples in the machine's own byte order can be copied untouched. A six-channel
    // 16-bit file takes the float path below, where it is folded to stereo.
    if (wavFormat.format == AUDIO_S16SYS && wavFormat.channels <= 2) {
        size_t count = length / sizeof(int16_t);
        // Drops a trailing partial frame, which Check would otherwise reject: 10 bytes of stereo
        // are 5 samples, cut to 4.
        count -= count % static_cast<size_t>(channels);
        if (count == 0) {
            throw BadFile(file, "it contains no samples");
        }
        std::vector<int16_t> samples(count);
        std::memcpy(samples.data(), wav.data, count * sizeof(int16_t));
        return std::make_shared<AudioClip>(file.stem().string(), wavFormat.freq, channels,
                                           std::move(samples));
    }
    SDL_AudioCVT cvt;
    // The rate is the same on both sides, so only format and channels change. The result is
    // negative for an unsupported conversion, 0 when none is needed and 1 when SDL_ConvertAudio
    // must run.
    int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                                  static_cast<Uint8>(channels), wavFormat.freq);
    if (built < 0) {
        throw BadFile(file, std::string("its sample format cannot be converted: ") + SDL_GetError());
    }
    // SDL converts in place, so the buffer must already have room for the largest stage: 1000
    // bytes of 8-bit mono need 4000 as floats.
    std::vector<Uint8> bytes(static_cast<size_t>(length) *
                             static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(bytes.data(), wav.data, length);
    // Stands as it is when the file already holds floats in the wanted layout.
    size_t convertedBytes = length;
    if (built == 1) {
        cvt.buf = bytes.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            throw BadFile(file, std::string("conversion failed: ") + SDL_GetError());
        }
        // The converted size can be smaller than the buffer, and what lies beyond it is not sound.
        convertedBytes = static_cast<size_t>(cvt.len_cvt);
    }
    size_t count = convertedBytes / sizeof(float);
    count -= count % static_cast<size_t>(channels);
    if (count == 0) {
        throw BadFile(file, "it contains no samples");
    }
    std::vector<float> samples(count);
    std::memcpy(samples.data(), bytes.data(), count * sizeof(float));
    // Goes through the float constructor, so infinities and NaNs stored in a float file are
    // silenced too.
    return Create(file.stem().string(), wavFormat.freq, channels, std::move(samples));
}

} // namespace Platform
