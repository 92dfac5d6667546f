#pragma once

#include "platform/math/Color.h"
#include "platform/render/GpuAsset.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

// A colour target (RGBA, 8 bits per channel) with a depth buffer that cameras can
// render into; its pixels can be read back or copied into a Texture2D.
class RenderTexture : public GpuAsset {
public:
    RenderTexture(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Bottom row first; width x height x 4 bytes. Without a GPU backend the image is
    // the colour of the last clear (what a null renderer "draws").
    std::vector<uint8_t> ReadPixels() const;

    // The target that Texture2D::ReadPixels reads from; null means the screen.
    static std::shared_ptr<RenderTexture> Active();
    static void SetActive(std::shared_ptr<RenderTexture> target);

    // Kept by renderers without a GPU so read-back stays meaningful.
    Color LastClearColor() const { return _lastClear; }
    void SetLastClearColor(Color c) { _lastClear = c; }

private:
    int _width;
    int _height;
    Color _lastClear = Color::Clear();
};

} // namespace Platform
