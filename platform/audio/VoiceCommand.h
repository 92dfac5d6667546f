#pragma once

#include <cstdint>

namespace Platform {

// What the game thread decides about one voice; the mixer only ever reads copies.
struct VoiceParams {
    float gain = 1;  // volume with mute already applied
    float pitch = 1; // playback rate factor; 0 holds the voice still
    bool loop = false;
    bool paused = false;
};

// One message from the game thread to whichever thread mixes. Plain data, so it
// can sit in a fixed ring and cross threads without allocating.
struct VoiceCommand {
    enum class Kind : uint8_t { Start, Update, Seek, Stop };

    Kind kind = Kind::Update;
    int slot = 0;
    uint64_t voiceId = 0;
    uint64_t sequence = 0;
    VoiceParams params;
    // Start only: the clip's interleaved samples, as floats or as 16-bit values (one of the
    // two), kept alive by the game thread until the mixer has acknowledged the voice's end.
    const float* samples = nullptr;
    const int16_t* pcm16 = nullptr;
    uint32_t frames = 0;
    uint8_t channels = 1;
    int sampleRate = 0;
    // Start and Seek: where to play from, in clip frames.
    double position = 0;
};

} // namespace Platform
