#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Platform {

// The player's choices, kept by key in one file in the user's config folder. Every
// change is written at once and atomically (temporary file, flush, rename), so a
// crash in the middle of a write never loses what was stored before. A file that
// cannot be read is set aside as a backup, reported, and the store starts empty.
class Preferences {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes now; changes are already written as they happen, so this only retries a failed write.
    static bool Save();

    // The file in use: $XDG_CONFIG_HOME/patchwork-hero/preferences.json, else ~/.config/...
    static std::filesystem::path FilePath();
    static std::filesystem::path DefaultFilePath();
    // Points the store at another file (tests, tools) and reads it.
    static void UseFile(const std::filesystem::path& file);
    // Forgets what is in memory and reads the file again.
    static void Reload();

private:
    using Value = std::variant<int, float, std::string>;
    static void EnsureLoaded();
    static void Set(const std::string& key, Value value);
    static bool Write();

    static inline std::filesystem::path _file;
    static inline std::map<std::string, Value> _values;
    static inline bool _loaded = false;
};

} // namespace Platform
