#pragma once

#include "platform/reflect/Asset.h"
#include "platform/render/Texture2D.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace Platform {

// A rectangle of a texture, in pixels from its bottom-left corner, with a pivot in
// fractions of the rectangle ((0.5, 0.5) is the centre).
class Sprite : public Asset {
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    // The rectangle is clipped to the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          glm::vec2 pivot = {0.5f, 0.5f});
    // The whole texture with its pivot at the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

    const std::shared_ptr<Texture2D>& Texture() const { return _texture; }
    Rect TextureRect() const { return _rect; }
    glm::vec2 Pivot() const { return _pivot; }
    // Texture coordinates of the rectangle: (u0, v0, u1, v1).
    glm::vec4 UvRect() const;
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    std::shared_ptr<Texture2D> _texture;
    Rect _rect;
    glm::vec2 _pivot{0.5f};
    std::string _name;
};

} // namespace Platform
