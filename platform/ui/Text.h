#pragma once

#include "platform/reflect/EnumNames.h"
#include "platform/reflect/MethodBinder.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

#include <array>
#include <string>
#include <string_view>

namespace Platform {

template <> struct EnumNames<TextAnchor> {
    static constexpr std::array<std::pair<TextAnchor, std::string_view>, 9> values{
        {{TextAnchor::UpperLeft, "UpperLeft"},
         {TextAnchor::UpperCenter, "UpperCenter"},
         {TextAnchor::UpperRight, "UpperRight"},
         {TextAnchor::MiddleLeft, "MiddleLeft"},
         {TextAnchor::MiddleCenter, "MiddleCenter"},
         {TextAnchor::MiddleRight, "MiddleRight"},
         {TextAnchor::LowerLeft, "LowerLeft"},
         {TextAnchor::LowerCenter, "LowerCenter"},
         {TextAnchor::LowerRight, "LowerRight"}}};
};

// A text label in DejaVu Sans. The font size is in local units (reference pixels
// under a canvas); glyphs are rendered at the size they take on the screen, so text
// stays sharp at every window size. Lines break at '\n' and, with wrap, at spaces
// to fit the width; text taller than the rectangle runs over its edge.
class Text : public Graphic {
public:
    static constexpr std::string_view ContentName = "Text";
    static void Bind(MethodBinder<Text>& bind);
    void Reflect(Fields& f) override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    FontStyle Style() const { return _fontStyle; }
    void SetStyle(FontStyle style) { _fontStyle = style; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }

    void PopulateMesh(UiMesh& mesh) const override;

private:
    std::string _text;
    FontStyle _fontStyle = FontStyle::Normal;
    int _fontSize = 40;
    float _lineSpacing = 1;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
};

} // namespace Platform
