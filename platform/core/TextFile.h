#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// Whole-file reads of the text the game keeps on disk: scenes, prefabs, settings and
// preferences. Each caller decides what an unreadable file means for it.
class TextFile {
public:
    // No file the game reads is near this; anything larger (or endless, such as a device)
    // is refused with a warning instead of being read into memory.
    static constexpr size_t MaxBytes = size_t(64) << 20;

    // The file's bytes exactly as stored (line ends and encoding untouched); nullopt
    // when it is missing, a folder, larger than MaxBytes, or cannot be opened or read to its end.
    static std::optional<std::string> Read(const std::filesystem::path& file);
};

} // namespace Platform
