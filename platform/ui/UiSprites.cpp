#include "platform/ui/UiSprites.h"

#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace Platform {

std::shared_ptr<Sprite> UiSprites::FromRenderTexture(const RenderTexture& target, std::string name) {
    auto texture = std::make_shared<Texture2D>(target.Width(), target.Height());
    // Both keep the bottom row first, so the pixels go over as they are.
    texture->SetPixels(target.ReadPixels());
    auto sprite = Sprite::Create(texture);
    sprite->SetName(std::move(name));
    return sprite;
}

} // namespace Platform
