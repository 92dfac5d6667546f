#pragma once

#include "platform/math/Color.h"
#include "platform/render/GpuAsset.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace Platform {

// An RGBA image with 8 bits per channel. Row 0 is the bottom row, as the GPU reads
// and writes images, so pixels copied from a render target need no flipping.
class Texture2D : public GpuAsset {
public:
    Texture2D(int width, int height, Color fill = Color::Clear());

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Replaces all pixels (width x height x 4 bytes, bottom row first); false and
    // nothing changed when the size does not match.
    bool SetPixels(const std::vector<uint8_t>& rgba);
    // Copies the rectangle (x, y, w, h) of the active render target (RenderTexture::Active(),
    // or the screen when none is active) to (destX, destY) of this texture.
    bool ReadPixels(int x, int y, int w, int h, int destX, int destY);
    // Makes the changes visible to the GPU copy. Pixel writes mark the texture
    // changed at once; the call exists for code that wants to say so explicitly.
    void Apply() { MarkChanged(); }

    // Reads a PNG (or any format stb_image knows); throws std::runtime_error with the reason.
    static std::shared_ptr<Texture2D> LoadFile(const std::filesystem::path& file);

private:
    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
};

} // namespace Platform
