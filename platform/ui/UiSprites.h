#pragma once

#include "platform/render/Sprite.h"

#include <memory>
#include <string>

namespace Platform {

class RenderTexture;

// Sprites for icons made at run time. (Sprites from image files come from the asset
// library: AssetLibrary::Load<Sprite>("icons/x.png").)
class UiSprites {
public:
    // A copy of what the render texture holds now, as a new texture with a sprite
    // over all of it, pivot at the centre.
    static std::shared_ptr<Sprite> FromRenderTexture(const RenderTexture& target, std::string name = {});
};

} // namespace Platform
