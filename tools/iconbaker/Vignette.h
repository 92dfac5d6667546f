#pragma once

#include <filesystem>

// A white frame that is clear in the middle and grows opaque towards the edges and
// corners; stretched over the screen and tinted, it is the hit flash.
struct Vignette {
    int size;     // pixels, square
    float clear;  // distance from the centre (1 at an edge) inside which it is clear
    float growth; // exponent of the rise from clear to opaque at the edge

    bool Write(const std::filesystem::path& file) const;
};
