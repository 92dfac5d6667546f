#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Platform {

class SceneHost;
class Window;

// An RGBA picture with the top row first, as image files store it.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class Screenshot {
public:
    // The back buffer of the current GL context, read before the swap. Empty without one.
    static Image ReadBackBuffer(int width, int height);
    // False (and an error in the log) when the file cannot be written.
    static bool WritePng(const Image& image, const std::filesystem::path& file);
    // Runs `frames` frames of `dt` seconds through the host, presenting each, and
    // writes the last one to `file`. False when a frame asked to quit first or the
    // file could not be written.
    static bool RenderFrames(SceneHost& host, Window& window, int frames, const std::filesystem::path& file,
                             double dt = 1.0 / 60);
};

} // namespace Platform
