#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace Platform {

// The player's choices, kept by key in one file in the user's config folder. Reads and
// changes work on memory at once; the file follows coalesced, at most a few times a
// second, so a volume glide or a slider drag does not rewrite it every frame. Every
// write is atomic (see PreferencesFile), so a crash in the middle never loses what was
// stored before. A file that cannot be read is set aside as a backup, reported, and the
// store starts empty.
//
// Values are what the file can hold faithfully: 32-bit ints, finite 32-bit floats and
// UTF-8 text. Anything else is refused with a warning and the old value stays.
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
    // Writes now, whether or not anything changed; false (and an error logged) when the
    // file could not be written.
    static bool Save();

    // Called once a frame with the unscaled clock: writes pending changes when the last
    // write is at least MinWriteInterval ago.
    static void Tick(double unscaledNow);
    // Writes pending changes now (quit, scene change, shutdown). True when nothing is
    // left unwritten.
    static bool Flush();
    static bool HasUnsavedChanges() { return _dirty; }

    // Shortest time between two writes made by Tick: a handful of writes a second at most.
    static constexpr double MinWriteInterval = 0.25;

    // The file in use: $XDG_CONFIG_HOME/patchwork-hero/preferences.json, else ~/.config/...
    static std::filesystem::path FilePath();
    static std::filesystem::path DefaultFilePath();
    // Points the store at another file (tests, tools) and reads it. Pending changes go
    // to the previous file first, unless its folder is gone.
    static void UseFile(const std::filesystem::path& file);
    // Writes pending changes, forgets what is in memory and reads the file again.
    static void Reload();

private:
    using Value = std::variant<int, float, std::string>;
    static void EnsureLoaded();
    static void Load();
    static bool AcceptKey(const std::string& key);
    static void Set(const std::string& key, Value value);
    static bool Write(bool reportRepeatedFailure);

    static inline std::filesystem::path _file;
    static inline std::map<std::string, Value> _values;
    static inline bool _loaded = false;
    static inline bool _dirty = false;
    // A write that keeps failing is reported once, not on every retry.
    static inline bool _failing = false;
    static inline bool _tickWrote = false;
    static inline double _lastTickWrite = 0;
};

} // namespace Platform
