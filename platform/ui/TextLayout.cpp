/*
 * Lays out text in three steps: bytes are decoded to code points, code points are broken into
 * lines, and each line is placed glyph by glyph as textured quads. Breaking and placing both work
 * in face pixels, and the quads are divided back to local units at the end. The width used for
 * alignment comes from the same measuring routine that decides whether a word fits.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/FontFace.h"

#include <cmath>

namespace Platform {

std::vector<uint32_t> TextLayout::Decode(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte tell how many bytes follow; -1 marks a byte that cannot
        // start a character. A sequence cut off by the end of the string is replaced as well.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the first byte. For C3 A9, C3 & 1F is 3, and (3 << 6)
        // | 29 gives E9 in hexadecimal.
        uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok || cp > 0x10FFFF) {
            out.push_back(0xFFFD);
            // Only the first byte is skipped, so a valid character right after a broken sequence
            // is still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

int TextLayout::MeasureWidth(FontFace& face, const std::vector<uint32_t>& line) {
    int width = 0;
    uint32_t previous = 0;
    for (uint32_t cp : line) {
        width += face.Kerning(previous, cp) + face.GetGlyph(cp).advance;
        previous = cp;
    }
    return width;
}

std::vector<std::vector<uint32_t>> TextLayout::BreakLines(FontFace& face, const std::vector<uint32_t>& text,
                                                          float maxWidth, bool wrap) {
    // There is at least one line, even for empty text. lines.back() relies on this, and so does
    // Build when it subtracts one from the line count.
    std::vector<std::vector<uint32_t>> lines(1);
    bool wrapping = wrap && maxWidth > 0;
    int lineWidth = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            lines.emplace_back();
            lineWidth = 0;
            ++i;
            continue;
        }
        // The next word with the spaces before it.
        size_t end = i;
        while (end < text.size() && text[end] == ' ') {
            ++end;
        }
        while (end < text.size() && text[end] != ' ' && text[end] != '\n') {
            ++end;
        }
        std::vector<uint32_t> piece(text.begin() + static_cast<std::ptrdiff_t>(i),
                                    text.begin() + static_cast<std::ptrdiff_t>(end));
        // Measured as the joined line, so kerning across the join counts as it will be drawn.
        std::vector<uint32_t> joined = lines.back();
        joined.insert(joined.end(), piece.begin(), piece.end());
        int joinedWidth = MeasureWidth(face, joined);
        // With a width of 100, a joined line measuring 96 is kept, while one measuring 120 sends
        // the word to the next line.
        if (!wrapping || joinedWidth <= maxWidth) {
            lines.back() = std::move(joined);
            lineWidth = joinedWidth;
            i = end;
            continue;
        }
        // The word goes to a new line without its leading spaces.
        size_t wordStart = 0;
        while (wordStart < piece.size() && piece[wordStart] == ' ') {
            ++wordStart;
        }
        std::vector<uint32_t> word(piece.begin() + static_cast<std::ptrdiff_t>(wordStart), piece.end());
        if (!lines.back().empty()) {
            lines.emplace_back();
            lineWidth = 0;
        }
        // A word wider than the whole line is broken where it runs out of room.
        for (uint32_t cp : word) {
            int w = face.GetGlyph(cp).advance;
            // The check for an empty line puts at least one glyph on each line, so a glyph wider
            // than the limit is still placed and no blank line is added before it.
            if (lineWidth + w > maxWidth && !lines.back().empty()) {
                lines.emplace_back();
                lineWidth = 0;
            }
            lines.back().push_back(cp);
            lineWidth += w;
        }
        i = end;
    }
    return lines;
}

void TextLayout::Build(FontFace& face, std::string_view text, const Settings& s, UiMesh& mesh) {
    float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1;
    UiRect px{s.rect.min * ppu, s.rect.max * ppu};
    auto lines = BreakLines(face, Decode(text), px.Width(), s.wrap);

    // The anchors are declared row by row, three to a row, so the remainder is the column and the
    // quotient the row: MiddleRight is 5, giving column 2 and row 1.
    int column = static_cast<int>(s.alignment) % 3;
    int row = static_cast<int>(s.alignment) / 3;
    float lineSkip = face.LineSkip() * s.lineSpacing;
    // The last line counts with its full height and the others with the line skip: three lines
    // with a skip of 20 and a height of 18 take 58 pixels.
    float blockHeight = lineSkip * static_cast<float>(lines.size() - 1) + face.Height();
    // Y points up, so the block starts at its top edge and later lines are placed by subtracting
    // the skip.
    float top = row == 0 ? px.max.y : row == 1 ? px.Center().y + blockHeight * 0.5f : px.min.y + blockHeight;

    for (size_t l = 0; l < lines.size(); ++l) {
        const auto& line = lines[l];
        float width = static_cast<float>(MeasureWidth(face, line));
        float x = column == 0 ? px.min.x : column == 1 ? px.Center().x - width * 0.5f : px.max.x - width;
        // Whole pixels keep the glyphs sharp when the element sits on whole pixels.
        x = std::round(x);
        float lineTop = std::round(top - lineSkip * static_cast<float>(l));
        uint32_t previous = 0;
        for (uint32_t cp : line) {
            x += face.Kerning(previous, cp);
            previous = cp;
            const FontFace::Glyph& g = face.GetGlyph(cp);
            // A glyph without a page adds no quad but still advances the pen below.
            if (g.page != nullptr) {
                UiRect quad{{x / ppu, (lineTop - g.height) / ppu}, {(x + g.width) / ppu, lineTop / ppu}};
                mesh.SetTexture(g.page);
                mesh.AddQuad(quad, g.uv, s.color);
            }
            x += g.advance;
        }
    }
}

} // namespace Platform
