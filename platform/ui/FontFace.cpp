/*
 * Turns code points into textured glyphs through SDL_ttf. GetGlyph looks in the map first; on a
 * miss Render measures and rasterises the glyph, Reserve finds it room on the last atlas page, and
 * the pixels are copied there. Failures are cached too, as a glyph with no page, so they are not
 * retried.
 */
#include "platform/ui/FontFace.h"

#include "platform/core/Log.h"

#include <SDL_ttf.h>
#include <algorithm>

namespace Platform {

std::unique_ptr<FontFace> FontFace::Open(const std::filesystem::path& file, int pixelSize) {
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (font == nullptr) {
        Log::Error("Font '" + file.string() + "' could not be opened: " + TTF_GetError());
        return nullptr;
    }
    std::unique_ptr<FontFace> face(new FontFace());
    face->_font = font;
    face->_pixelSize = pixelSize;
    return face;
}

FontFace::~FontFace() {
    if (_font != nullptr) {
        TTF_CloseFont(_font);
    }
}

int FontFace::Height() const {
    return TTF_FontHeight(_font);
}
int FontFace::LineSkip() const {
    return TTF_FontLineSkip(_font);
}

int FontFace::Kerning(uint32_t previous, uint32_t codepoint) const {
    // A previous code point of 0 stands for no left neighbour, so there is nothing to kern.
    if (previous == 0) {
        return 0;
    }
    return TTF_GetFontKerningSizeGlyphs32(_font, previous, codepoint);
}

const FontFace::Glyph& FontFace::GetGlyph(uint32_t codepoint) {
    auto it = _glyphs.find(codepoint);
    if (it != _glyphs.end()) {
        return it->second;
    }
    return _glyphs.emplace(codepoint, Render(codepoint)).first->second;
}

bool FontFace::Reserve(int w, int h, int& x, int& y) {
    // The extra pixel is the gap, so the largest cell that fits is 1023 by 1023.
    if (w + 1 > PageSize || h + 1 > PageSize) {
        return false;
    }
    // With _shelfX at 1000, a 30 pixel wide cell needs 1031 of 1024, so a new shelf opens below
    // the tallest cell of this one.
    if (!_pages.empty() && _shelfX + w + 1 > PageSize) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    // Only the last page is packed; room left on earlier pages is not used again.
    if (_pages.empty() || _shelfY + h + 1 > PageSize) {
        _pages.push_back(std::make_shared<Texture2D>(PageSize, PageSize, Color::Clear()));
        _shelfX = _shelfY = _shelfHeight = 0;
    }
    x = _shelfX;
    y = _shelfY;
    // A gap of one pixel so that linear filtering never picks up the neighbour.
    _shelfX += w + 1;
    _shelfHeight = std::max(_shelfHeight, h + 1);
    return true;
}

FontFace::Glyph FontFace::Render(uint32_t codepoint) {
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(_font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        // Not in the font: fall back to the replacement mark, or draw nothing.
        if (codepoint != 0xFFFD) {
            // The copy is stored under the missing code point as well, and the check above ends
            // the recursion when the mark itself is missing.
            return GetGlyph(0xFFFD);
        }
        return g;
    }
    g.advance = advance;
    if (maxx <= minx || maxy <= miny) {
        return g;
    }
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(_font, codepoint, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        return g;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (s == nullptr) {
        return g;
    }
    int x = 0, y = 0;
    if (Reserve(s->w, s->h, x, y)) {
        Texture2D& page = *_pages.back();
        SDL_LockSurface(s);
        const auto* pixels = static_cast<const uint8_t*>(s->pixels);
        for (int row = 0; row < s->h; ++row) {
            const uint8_t* src = pixels + static_cast<size_t>(row) * s->pitch;
            // Texture rows count from the bottom; the shelf rows from the top.
            int destY = PageSize - 1 - (y + row);
            for (int col = 0; col < s->w; ++col) {
                // RGBA32 names the byte order on every platform, so alpha is the fourth byte.
                uint8_t a = src[col * 4 + 3];
                if (a != 0) {
                    page.SetPixel(x + col, destY, Color(1, 1, 1, a / 255.0f));
                }
            }
        }
        SDL_UnlockSurface(s);
        float size = static_cast<float>(PageSize);
        g.page = &page;
        g.width = s->w;
        g.height = s->h;
        // A 20 pixel tall cell at y 0 fills texture rows 1004 to 1023, giving v from 1004/1024 to
        // 1.
        g.uv = {x / size, (PageSize - y - s->h) / size, (x + s->w) / size, (PageSize - y) / size};
    }
    SDL_FreeSurface(s);
    return g;
}

} // namespace Platform
