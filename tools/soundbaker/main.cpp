// Bakes the game's sounds into 16-bit WAV files: soundbaker <output folder>.

#include "tools/soundbaker/SoundRecipes.h"
#include "tools/soundbaker/WavWriter.h"

#include <cstdio>
#include <exception>
#include <filesystem>

// Returns 0 when every recipe was written, 2 for a wrong argument count and 1 when an exception
// stops the bake.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        // Each sound is written before the next is made, so the first exception skips the
        // remaining recipes but does not undo earlier writes.
        for (const auto& recipe : SoundBaker::SoundRecipes::All()) {
            SoundBaker::SampleBuffer sound = recipe.make();
            SoundBaker::WavWriter::Write(folder / recipe.file, sound);
        }
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "soundbaker: %s\n", ex.what());
        return 1;
    }
    return 0;
}
