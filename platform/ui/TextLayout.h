#pragma once

#include "platform/math/Color.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiRect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class FontFace;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Breaks a text into lines and places its glyphs in a rectangle. Sizes are worked
// out in the face's pixels and given back in local units (pixels / pixelsPerUnit).
class TextLayout {
public:
    struct Settings {
        UiRect rect;
        float pixelsPerUnit = 1;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1;
        Color color;
    };

    // UTF-8 to code points; malformed bytes become U+FFFD instead of being dropped.
    static std::vector<uint32_t> Decode(std::string_view utf8);
    // The lines as code points, wrapped at spaces (or inside a word longer than the
    // width) when wrap is set and the width is positive.
    static std::vector<std::vector<uint32_t>> BreakLines(FontFace& face, const std::vector<uint32_t>& text,
                                                         float maxWidthPixels, bool wrap);
    static int MeasureWidth(FontFace& face, const std::vector<uint32_t>& line);

    static void Build(FontFace& face, std::string_view text, const Settings& settings, UiMesh& mesh);
};

} // namespace Platform
