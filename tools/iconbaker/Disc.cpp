/*
 * Draws a disc or ring pixel by pixel from the distance to the centre and saves it as a PNG. The
 * stb_image_write functions are compiled here; Pictogram.cpp and Vignette.cpp include only the
 * declarations and link against these, and defining the macro there too would give duplicate
 * symbols.
 */
#include "tools/iconbaker/Disc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

bool Disc::Write(const std::filesystem::path& file) const {
    // Every byte starts at 255, so the colour stays white and the loop sets only the alpha byte.
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4, 255);
    float centre = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre) / size;
            // One pixel of smoothing at each edge.
            float edge = 1.0f / size;
            // Goes from 0 to 1 between half a pixel inside the radius and half a pixel outside it.
            float outside = std::clamp((d - outer) / edge + 0.5f, 0.0f, 1.0f);
            float inRing = inner > 0 ? std::clamp((inner - d) / edge + 0.5f, 0.0f, 1.0f) : 0.0f;
            // With innerAlpha 0.35 the middle gets 1 - 0.65 = 0.35, the band between the radii 1,
            // and everything beyond the outer edge 0.
            float alpha = (1.0f - outside) * (1.0f - inRing * (1.0f - innerAlpha));
            pixels[(static_cast<size_t>(y) * size + x) * 4 + 3] =
                static_cast<unsigned char>(alpha * 255.0f + 0.5f);
        }
    }
    if (stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4) == 0) {
        std::fprintf(stderr, "iconbaker: could not write %s\n", file.c_str());
        return false;
    }
    return true;
}
