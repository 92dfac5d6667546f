/*
 * Writes a white square as a PNG whose opacity rises from a clear middle to the edges, using the
 * stb_image_write functions compiled in Disc.cpp.
 */
#include "tools/iconbaker/Vignette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <stb_image_write.h>

bool Vignette::Write(const std::filesystem::path& file) const {
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // 0 at the centre line and 1 at the edge, the same on both sides.
            float u = std::abs((x + 0.5f) / size * 2 - 1);
            float v = std::abs((y + 0.5f) / size * 2 - 1);
            // A rounded square distance keeps the flash along the edges, not in a ring.
            float d = std::pow(std::pow(u, 4.0f) + std::pow(v, 4.0f), 0.25f);
            // With clear 0.55, d = 0.775 is halfway up, and growth 1.6 lowers that 0.5 to about
            // 0.33. Corners reach about 1.19 and are clamped to 1. `clear` has to stay below 1 for
            // the division.
            float rise = std::clamp((d - clear) / (1 - clear), 0.0f, 1.0f);
            pixels[(static_cast<size_t>(y) * size + x) * 4 + 3] =
                static_cast<unsigned char>(std::pow(rise, growth) * 255.0f + 0.5f);
        }
    }
    if (stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4) == 0) {
        std::fprintf(stderr, "iconbaker: could not write %s\n", file.c_str());
        return false;
    }
    return true;
}
