#pragma once

#include "tools/soundbaker/SampleBuffer.h"

#include <filesystem>

namespace SoundBaker {

// Writes 16-bit PCM WAV files.
class WavWriter {
public:
    // Throws std::runtime_error when the file cannot be written.
    static void Write(const std::filesystem::path& file, const SampleBuffer& buffer);
};

} // namespace SoundBaker
