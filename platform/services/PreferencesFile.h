#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace Platform {

// The preferences file on disk: reading it, moving a damaged one out of the way, and
// replacing it so that a crash, a full disk or a second running instance can never
// leave a half-written file behind.
class PreferencesFile {
public:
    struct Contents {
        bool exists = false;
        nlohmann::json doc;  // a JSON object when the file is usable
        std::string problem; // why it is unusable; empty when it is fine or absent
    };
    static Contents Read(const std::filesystem::path& file);

    // Renames a damaged file to "<file>.corrupt", or "<file>.corrupt.2", ".3"... when
    // earlier backups exist, so no backup is ever overwritten. Returns the backup, or an
    // empty path when the file could not be moved.
    static std::filesystem::path SetAside(const std::filesystem::path& file);

    // Writes `text` to a temporary file of its own in the same folder, syncs it, renames
    // it over `file` and syncs the folder. On failure the previous file is untouched, the
    // temporary file is gone and `error` says why.
    static bool Replace(const std::filesystem::path& file, const std::string& text, std::string& error);

    // Most backups looked for before giving up on finding a free name.
    static constexpr int MaxBackups = 1000;
};

} // namespace Platform
