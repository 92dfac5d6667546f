#pragma once

namespace Platform {

// Size of the drawable area in pixels. The window keeps it current; headless runs
// keep the default portrait size so screen-space code behaves the same.
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    // Pixels per window point (2 on a typical high-density display).
    static float PixelScale() { return _pixelScale; }
    static void SetSize(int width, int height, float pixelScale = 1.0f);

    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

private:
    static inline int _width = DefaultWidth;
    static inline int _height = DefaultHeight;
    static inline float _pixelScale = 1.0f;
};

} // namespace Platform
