#pragma once

#include "platform/render/Texture2D.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Platform {

// One font file at one pixel size, with its glyphs rendered on demand into shared
// atlas pages (white with the glyph's coverage in alpha, so vertex colours tint it).
class FontFace {
public:
    struct Glyph {
        const Texture2D* page = nullptr; // null for glyphs with nothing to draw (spaces)
        glm::vec4 uv{0};
        int width = 0; // of the rendered cell, pixels
        int height = 0;
        int advance = 0;
    };

    // Null, with the reason in the log, when the file cannot be opened.
    static std::unique_ptr<FontFace> Open(const std::filesystem::path& file, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int PixelSize() const { return _pixelSize; }
    int Height() const;   // cell height: ascent to descent
    int LineSkip() const; // baseline to baseline
    const Glyph& GetGlyph(uint32_t codepoint);
    int Kerning(uint32_t previous, uint32_t codepoint) const;
    size_t PageCount() const { return _pages.size(); }

private:
    FontFace() = default;
    Glyph Render(uint32_t codepoint);
    bool Reserve(int w, int h, int& x, int& y);

    static constexpr int PageSize = 1024;
    TTF_Font* _font = nullptr;
    int _pixelSize = 0;
    std::unordered_map<uint32_t, Glyph> _glyphs;
    std::vector<std::shared_ptr<Texture2D>> _pages;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0; // packing state of the last page (rows from its top)
};

} // namespace Platform
