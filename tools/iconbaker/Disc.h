#pragma once

#include <filesystem>

// A white anti-aliased disc or ring on transparency; colour comes from the image
// that shows it.
struct Disc {
    int size;         // pixels, square
    float outer;      // outer radius as a fraction of the size
    float inner;      // inner radius of the ring (0 for a filled disc)
    float innerAlpha; // opacity inside the ring, 0 to 1

    bool Write(const std::filesystem::path& file) const;
};
