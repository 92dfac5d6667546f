/*
 * Builds sprites whose rectangle lies within their texture and converts that rectangle to texture
 * coordinates. Without a texture the rectangle is empty and UvRect covers 0 to 1.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

namespace Platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, glm::vec2 pivot) {
    auto sprite = std::make_shared<Sprite>();
    if (texture) {
        float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        // The corner is clamped first so that the room left for the size is never negative. On a
        // texture 100 wide, x = 80 with width 50 keeps x and cuts the width to 20.
        rect.x = std::clamp(rect.x, 0.0f, w);
        rect.y = std::clamp(rect.y, 0.0f, h);
        rect.width = std::clamp(rect.width, 0.0f, w - rect.x);
        rect.height = std::clamp(rect.height, 0.0f, h - rect.y);
    } else {
        rect = {};
    }
    sprite->_texture = std::move(texture);
    sprite->_rect = rect;
    sprite->_pivot = pivot;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    Rect rect;
    if (texture) {
        rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    }
    return Create(std::move(texture), rect, {0.5f, 0.5f});
}

glm::vec4 Sprite::UvRect() const {
    if (!_texture) {
        return {0, 0, 1, 1};
    }
    float w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
    return {_rect.x / w, _rect.y / h, (_rect.x + _rect.width) / w, (_rect.y + _rect.height) / h};
}

} // namespace Platform
