/*
 * Hands out font faces by style and pixel size, opening each on first request and keeping it until
 * the cache is destroyed. The constructor starts SDL_ttf and makes the new cache the current one,
 * remembering the one before; the destructor undoes both.
 */
#include "platform/ui/FontCache.h"

#include "platform/core/Log.h"

#include <SDL_ttf.h>
#include <algorithm>

namespace Platform {

std::filesystem::path FontCache::DefaultDirectory() {
    return "/usr/share/fonts/truetype/dejavu";
}

FontCache::FontCache(std::filesystem::path directory) : _directory(std::move(directory)) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("Text cannot be drawn: the font library did not start (") + TTF_GetError() +
                   ")");
    } else {
        _ttfStarted = true;
    }
    _previous = _current;
    _current = this;
}

FontCache::~FontCache() {
    // Each face closes its SDL_ttf font, which must happen before TTF_Quit; left to member
    // destruction it would come after.
    _faces.clear();
    if (_ttfStarted) {
        TTF_Quit();
    }
    if (_current == this) {
        _current = _previous;
    }
}

FontFace* FontCache::Get(FontStyle style, int pixelSize) {
    if (!_ttfStarted) {
        return nullptr;
    }
    // Sizes outside the range share a face: 0 opens as 1, 900 as 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(style, pixelSize);
    auto it = _faces.find(key);
    if (it != _faces.end()) {
        return it->second.get();
    }
    int index = style == FontStyle::Bold ? 1 : 0;
    if (_failed[index]) {
        return nullptr;
    }
    auto face = FontFace::Open(
        _directory / (style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"), pixelSize);
    if (!face) {
        // The error is in the log already; one message per file is enough.
        _failed[index] = true;
        return nullptr;
    }
    return _faces.emplace(key, std::move(face)).first->second.get();
}

} // namespace Platform
