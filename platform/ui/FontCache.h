#pragma once

#include "platform/reflect/EnumNames.h"
#include "platform/ui/FontFace.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

namespace Platform {

enum class FontStyle { Normal, Bold };

template <> struct EnumNames<FontStyle> {
    static constexpr std::array<std::pair<FontStyle, std::string_view>, 2> values{
        {{FontStyle::Normal, "Normal"}, {FontStyle::Bold, "Bold"}}};
};

// The interface's fonts (DejaVu Sans, regular and bold) at every pixel size asked
// for. The UI renderer owns the one in use; text without one lays out to nothing.
class FontCache {
public:
    explicit FontCache(std::filesystem::path directory = DefaultDirectory());
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    static FontCache* Current() { return _current; }
    static std::filesystem::path DefaultDirectory();

    // Null when the font cannot be opened (reported once per file).
    FontFace* Get(FontStyle style, int pixelSize);

private:
    std::filesystem::path _directory;
    bool _ttfStarted = false;
    std::map<std::pair<FontStyle, int>, std::unique_ptr<FontFace>> _faces;
    bool _failed[2] = {false, false};
    FontCache* _previous = nullptr;

    static inline FontCache* _current = nullptr;
};

} // namespace Platform
