/*
 * Keeps an image in memory as RGBA bytes, bottom row first, and fills it from a colour, single
 * pixels, a whole buffer, a rendered rectangle or an image file. A pixel starts at byte (y *
 * _width + x) * 4. Changes made after construction end in MarkChanged. LoadFile throws when the
 * file cannot be decoded, while SetPixels and ReadPixels return false and leave the pixels as they
 * were.
 */
#include "platform/render/Texture2D.h"

#include "platform/core/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stb_image.h>
#include <stdexcept>

namespace Platform {

namespace {
// Clamps first, so values outside 0 to 1 cannot wrap around in the byte, then rounds: 0.5 becomes
// 127.5 and is stored as 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Texture2D::Texture2D(int width, int height, Color fill)
    : _width(std::max(1, width)), _height(std::max(1, height)) {
    _pixels.resize(static_cast<size_t>(_width) * _height * 4);
    uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        std::memcpy(&_pixels[i], c, 4);
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    // Reads outside the texture return the nearest edge pixel, whereas SetPixel ignores such
    // positions.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    MarkChanged();
}

bool Texture2D::SetPixels(const std::vector<uint8_t>& rgba) {
    if (rgba.size() != _pixels.size()) {
        return false;
    }
    _pixels = rgba;
    MarkChanged();
    return true;
}

bool Texture2D::ReadPixels(int x, int y, int w, int h, int destX, int destY) {
    std::shared_ptr<RenderTexture> source = RenderTexture::Active();
    int sourceW = source ? source->Width() : Screen::Width();
    int sourceH = source ? source->Height() : Screen::Height();
    // Clip to both images so no read or write leaves them.
    int x0 = std::max({x, 0, x - destX}), y0 = std::max({y, 0, y - destY});
    // x - destX is the source column that lands on texture column 0, and x + (_width - destX) the
    // one just past the last column; rows work alike.
    int x1 = std::min({x + w, sourceW, x + (_width - destX)}),
        y1 = std::min({y + h, sourceH, y + (_height - destY)});
    if (x1 <= x0 || y1 <= y0) {
        Log::Warning("Texture2D.ReadPixels: the rectangle lies outside the source or the texture");
        return false;
    }
    std::vector<uint8_t> rgba;
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr ||
        !renderer->Backend().ReadPixels(source.get(), x0, y0, x1 - x0, y1 - y0, rgba)) {
        if (source == nullptr) {
            Log::Warning("Texture2D.ReadPixels: there is no renderer to read the screen from");
            return false;
        }
        // A render texture that cannot be read back counts as filled with its last clear colour.
        // The screen has no such colour to fall back on, so that case fails above.
        Color c = source->LastClearColor();
        rgba.assign(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4, 0);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = ToByte(c.r), rgba[i + 1] = ToByte(c.g), rgba[i + 2] = ToByte(c.b),
            rgba[i + 3] = ToByte(c.a);
        }
    }
    int rowBytes = (x1 - x0) * 4;
    for (int row = 0; row < y1 - y0; ++row) {
        // The destination shifts by as much as clipping moved the source start: x = -5 with destX
        // = 0 gives x0 = 0 and dx = 5, so the picture keeps its place.
        int dy = destY + (y0 - y) + row, dx = destX + (x0 - x);
        std::memcpy(&_pixels[(static_cast<size_t>(dy) * _width + dx) * 4],
                    &rgba[static_cast<size_t>(row) * rowBytes], rowBytes);
    }
    MarkChanged();
    return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes the decoder deliver RGBA whatever the file holds; channels only receives
    // the file's own count.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        throw std::runtime_error(std::string("cannot read the image: ") + stbi_failure_reason());
    }
    auto texture = std::make_shared<Texture2D>(w, h);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    size_t rowBytes = static_cast<size_t>(w) * 4;
    for (int row = 0; row < h; ++row) {
        // Files store the top row first; textures keep the bottom row first.
        std::memcpy(&rgba[(static_cast<size_t>(h - 1 - row)) * rowBytes], data + row * rowBytes, rowBytes);
    }
    stbi_image_free(data);
    texture->SetPixels(rgba);
    return texture;
}

} // namespace Platform
