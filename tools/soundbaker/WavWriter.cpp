/*
 * Encodes a buffer as a 16-bit PCM WAV file. The header and samples are assembled in memory,
 * written to a temporary file and renamed into place. A failed write throws before the rename, so
 * an existing target keeps its old contents. The dither seed is fixed, so the same buffer gives
 * the same bytes.
 */
#include "tools/soundbaker/WavWriter.h"

#include "tools/soundbaker/Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace SoundBaker {

namespace {
// WAV stores numbers low byte first; splitting by shifts gives that order on any machine.
void Put16(std::vector<char>& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::vector<char>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
} // namespace

void WavWriter::Write(const std::filesystem::path& file, const SampleBuffer& buffer) {
    const auto& samples = buffer.Samples();
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint16_t channels = static_cast<uint16_t>(buffer.Channels());
    const uint32_t rate = static_cast<uint32_t>(buffer.Rate());

    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // This size leaves out the first 8 bytes, so it is the 44-byte header less 8, plus the data.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second: 44100 Hz in stereo gives 176400.
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    // Triangular dither hides the quantisation of quiet tails as a faint even hiss.
    Noise dither(0x5eed);
    for (float s : samples) {
        // Averaging two draws gives a triangular spread of at most one 16-bit step either way.
        double d = (dither.Next() + dither.Next()) * 0.5;
        // Dither can push a full-scale sample past the 16-bit range, so the clamp must come before
        // the cast.
        double v = std::clamp(static_cast<double>(s) * 32767.0 + d, -32768.0, 32767.0);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(v))));
    }

    std::filesystem::create_directories(file.parent_path());
    // The temporary file sits beside the target, so the rename stays within one folder.
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f) {
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    // A build interrupted mid-write must not leave a truncated sound behind.
    std::filesystem::rename(temp, file);
}

} // namespace SoundBaker
