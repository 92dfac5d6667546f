#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// Whole-file reads of the text the game keeps on disk: scenes, prefabs, settings and
// preferences. Each caller decides what an unreadable file means for it.
class TextFile {
public:
    // The file's bytes exactly as stored (line ends and encoding untouched); nullopt
    // when it is missing, a folder, or cannot be opened or read to its end.
    static std::optional<std::string> Read(const std::filesystem::path& file);
};

} // namespace Platform
