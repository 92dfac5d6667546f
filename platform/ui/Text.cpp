/*
 * Turns a string into glyph quads: it picks a face sized for the screen from the element's world
 * scale, then hands the rectangle and settings to TextLayout. Without a rectangle, font cache,
 * text or usable size the mesh stays as it was.
 */
#include "platform/ui/Text.h"

#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace Platform {

void Text::Reflect(Fields& f) {
    f("text", _text);
    f("fontStyle", _fontStyle);
    f("fontSize", _fontSize);
    f("lineSpacing", _lineSpacing);
    f("alignment", _alignment);
    f("wrap", _wrap);
    Graphic::Reflect(f);
}

void Text::Bind(MethodBinder<Text>& bind) {
    bind("SetText", &Text::SetText);
}

void Text::PopulateMesh(UiMesh& mesh) const {
    RectTransform* rt = Rect();
    FontCache* fonts = FontCache::Current();
    if (rt == nullptr || fonts == nullptr || _text.empty() || _fontSize <= 0) {
        return;
    }
    // Pixels per local unit on the screen, from the element's world scale.
    glm::vec3 scale = rt->LossyScale();
    float ppu = std::abs(scale.y);
    if (ppu <= 0) {
        return;
    }
    FontFace* face = fonts->Get(_fontStyle, static_cast<int>(std::lround(_fontSize * ppu)));
    if (face == nullptr) {
        return;
    }
    TextLayout::Settings s;
    s.rect = rt->Rect();
    // Taken from the face's real size instead of ppu, because the requested size was rounded: size
    // 10 at scale 1.26 asks for 13 pixels, and a 13 pixel face gives 1.3.
    s.pixelsPerUnit = static_cast<float>(face->PixelSize()) / static_cast<float>(_fontSize);
    s.alignment = _alignment;
    s.wrap = _wrap;
    s.lineSpacing = _lineSpacing;
    s.color = GetColor();
    TextLayout::Build(*face, _text, s, mesh);
}

} // namespace Platform
