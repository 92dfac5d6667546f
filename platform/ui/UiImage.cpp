/*
 * Builds the triangles of an image element from its rectangle, sprite and colour. PopulateMesh
 * asks DrawRect where the sprite goes, then adds one quad for a simple image or hands the same
 * rectangle, texture coordinates and colour to ImageFill for a filled one. Reflect exposes the
 * stored fields by name, and Bind does the same for SetFillAmount.
 */
#include "platform/ui/UiImage.h"

#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/ImageFill.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Platform {

void UiImage::Reflect(Fields& f) {
    f("sprite", _sprite);
    Graphic::Reflect(f);
    f("preserveAspect", _preserveAspect);
    f("type", _type);
    f("fillMethod", _fillMethod);
    f("fillOrigin", _fillOrigin);
    f("fillAmount", _fillAmount);
    f("fillClockwise", _fillClockwise);
}

void UiImage::Bind(MethodBinder<UiImage>& bind) {
    bind("SetFillAmount", &UiImage::SetFillAmount);
}

void UiImage::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

UiRect UiImage::DrawRect() const {
    RectTransform* rt = Rect();
    if (rt == nullptr) {
        return {};
    }
    UiRect r = rt->Rect();
    if (!_preserveAspect || !_sprite || _sprite->TextureRect().width <= 0 ||
        _sprite->TextureRect().height <= 0) {
        return r;
    }
    // A rectangle wider in shape than the sprite keeps its height and loses width. A square sprite
    // in a 200 by 100 rectangle is fitted to 100 by 100, and a pivot x of 0.5 puts half of the
    // spare 100 on the left, so it starts 50 in.
    float spriteAspect = _sprite->TextureRect().width / _sprite->TextureRect().height;
    glm::vec2 size = r.Size();
    glm::vec2 fitted = size;
    if (size.y > 0 && size.x / size.y > spriteAspect) {
        fitted.x = size.y * spriteAspect;
    } else {
        fitted.y = spriteAspect > 0 ? size.x / spriteAspect : size.y;
    }
    glm::vec2 pivot = rt->Pivot();
    glm::vec2 min = r.min + (size - fitted) * pivot;
    return {min, min + fitted};
}

void UiImage::PopulateMesh(UiMesh& mesh) const {
    UiRect r = DrawRect();
    glm::vec4 uv = _sprite ? _sprite->UvRect() : glm::vec4(0, 0, 1, 1);
    mesh.SetTexture(_sprite ? _sprite->Texture().get() : nullptr);
    Color c = GetColor();
    // Negative fill values from outside are clamped here too; a field read from
    // content may hold anything.
    float amount = std::clamp(_fillAmount, 0.0f, 1.0f);
    if (_type == ImageType::Simple) {
        mesh.AddQuad(r, uv, c);
        return;
    }
    switch (_fillMethod) {
    case FillMethod::Horizontal:
        // For the two straight fills an origin other than 1 counts as 0; the radial fill receives
        // the number as it is.
        ImageFill::Horizontal(mesh, r, uv, c, amount, _fillOrigin == 1);
        break;
    case FillMethod::Vertical:
        ImageFill::Vertical(mesh, r, uv, c, amount, _fillOrigin == 1);
        break;
    case FillMethod::Radial360:
        ImageFill::Radial(mesh, r, uv, c, amount, _fillOrigin, _fillClockwise);
        break;
    }
}

} // namespace Platform
