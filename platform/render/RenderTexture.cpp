/*
 * Holds the size of a render target and reads its pixels back: from the current renderer's backend
 * if that succeeds, otherwise as a flat image in the last clear colour.
 */
#include "platform/render/RenderTexture.h"

#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// The static pointer shares ownership, so the active target stays alive at least until SetActive
// replaces it.
std::shared_ptr<RenderTexture>& ActiveTarget() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}
// Rounds to the nearest step: 0.5 gives 127.5 and so 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

// A width of 0 becomes 1, and 10000 becomes 8192.
RenderTexture::RenderTexture(int width, int height)
    : _width(std::clamp(width, 1, 8192)), _height(std::clamp(height, 1, 8192)) {}

std::vector<uint8_t> RenderTexture::ReadPixels() const {
    std::vector<uint8_t> rgba;
    Renderer* renderer = Renderer::Current();
    if (renderer != nullptr &&
        renderer->Backend().ReadPixels(const_cast<RenderTexture*>(this), 0, 0, _width, _height, rgba)) {
        return rgba;
    }
    rgba.resize(static_cast<size_t>(_width) * _height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = ToByte(_lastClear.r);
        rgba[i + 1] = ToByte(_lastClear.g);
        rgba[i + 2] = ToByte(_lastClear.b);
        rgba[i + 3] = ToByte(_lastClear.a);
    }
    return rgba;
}

std::shared_ptr<RenderTexture> RenderTexture::Active() {
    return ActiveTarget();
}
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
    ActiveTarget() = std::move(target);
}

} // namespace Platform
