/*
 * Keeps typed values in a static map that mirrors one JSON file. The first access loads the file;
 * setters check their input, change the map through Set and mark it dirty. Tick, Flush and Save
 * all end in Write, which clears _dirty only once the file has been replaced, so a failed write
 * stays pending for the next attempt. Tick limits how often it writes, while Flush and Save do not
 * wait.
 */
#include "platform/services/Preferences.h"

#include "platform/core/Log.h"
#include "platform/services/PreferencesFile.h"
#include "platform/services/Utf8.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace Platform {

namespace {
constexpr const char* AppFolder = "patchwork-hero";
constexpr const char* FileName = "preferences.json";

using Value = std::variant<int, float, std::string>;

// A stored value as the store holds it, or a reason why it cannot be; numbers out of
// the 32-bit range are refused, never wrapped or rounded to infinity.
std::optional<Value> ValueOf(const nlohmann::json& v, std::string& problem) {
    // Must come before the signed test: is_number_integer is also true for unsigned numbers, and
    // one above the int64 range would not survive that conversion. 3000000000 is above 2147483647
    // and is refused here.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            problem = "holds " + v.dump() + ", too large for a stored integer";
            return std::nullopt;
        }
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            problem = "holds " + v.dump() + ", outside the range of a stored integer";
            return std::nullopt;
        }
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        auto d = v.get<double>();
        // A number such as 1e39 is finite as a double but beyond the largest float, about 3.4e38,
        // so it is refused before the cast.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            problem = "holds " + v.dump() + ", outside the range of a stored float";
            return std::nullopt;
        }
        return static_cast<float>(d);
    }
    if (v.is_string()) {
        return v.get<std::string>();
    }
    // Booleans, null, arrays and nested objects end up here.
    problem = "has an unusable value";
    return std::nullopt;
}
} // namespace

std::filesystem::path Preferences::DefaultFilePath() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / AppFolder / FileName;
}

std::filesystem::path Preferences::FilePath() {
    // Resolved on first use and then kept, so later changes to the environment do not move the
    // store. UseFile with an empty path leads back to the default.
    if (_file.empty()) {
        _file = DefaultFilePath();
    }
    return _file;
}

void Preferences::UseFile(const std::filesystem::path& file) {
    // A folder removed under the store belongs to a session that is over (a test, a
    // tool); bringing it back just to write into it would leave litter behind.
    std::error_code ec;
    // The flush has to come before _file changes, because Write asks FilePath where to write.
    if (_loaded && _dirty && std::filesystem::is_directory(FilePath().parent_path(), ec)) {
        Flush();
    }
    _file = file;
    Load();
}

void Preferences::Reload() {
    if (_loaded) {
        Flush();
    }
    // Load clears the map and the dirty flag, so pending changes have to be flushed before this
    // call.
    Load();
}

void Preferences::EnsureLoaded() {
    if (!_loaded) {
        Load();
    }
}

void Preferences::Load() {
    _values.clear();
    // Set before reading, so a missing or damaged file also counts as loaded and later accesses do
    // not read it again.
    _loaded = true;
    _dirty = false;
    _failing = false;
    _tickWrote = false;
    std::filesystem::path file = FilePath();
    PreferencesFile::Contents contents = PreferencesFile::Read(file);
    if (!contents.exists) {
        return;
    }
    if (contents.problem.empty()) {
        for (auto it = contents.doc.begin(); it != contents.doc.end(); ++it) {
            std::string problem;
            if (std::optional<Value> value = ValueOf(it.value(), problem)) {
                // One refused entry costs only its own key. Loading does not mark the store dirty,
                // so the file keeps that entry until the next write, which contains only what is
                // in _values.
                _values[it.key()] = std::move(*value);
            } else {
                Log::Warning("Preference '" + it.key() + "' in " + file.string() + " " + problem +
                             "; its default is used.");
            }
        }
        return;
    }
    // Keep the damaged file for inspection instead of overwriting it on the next save.
    std::filesystem::path backup = PreferencesFile::SetAside(file);
    std::string kept = backup.empty() ? "it could not be set aside" : "kept it as " + backup.string();
    Log::Warning("Preferences file " + file.string() + " was unusable (" + contents.problem + "); " + kept +
                 " and started from defaults.");
}

bool Preferences::Write(bool reportRepeatedFailure) {
    std::filesystem::path file = FilePath();
    std::string text;
    try {
        // Starting from an object makes an empty store write "{}". A default json value would be
        // written as "null", which Read reports as an unusable file.
        nlohmann::json doc = nlohmann::json::object();
        for (auto& entry : _values) {
            const std::string& key = entry.first;
            std::visit([&](auto& v) { doc[key] = v; }, entry.second);
        }
        text = doc.dump(2) + "\n";
    } catch (const std::exception& ex) {
        // Values are checked on the way in, so this means a bug, not bad input.
        Log::Error("Preferences could not be turned into text: " + std::string(ex.what()));
        return false;
    }
    std::string error;
    if (!PreferencesFile::Replace(file, text, error)) {
        // Tick and Flush pass false and log only the first failure in a row; Save passes true and
        // logs each one.
        if (reportRepeatedFailure || !_failing) {
            Log::Error("Preferences could not be written to " + file.string() + ": " + error +
                       "; the previous file is kept.");
        }
        _failing = true;
        return false;
    }
    if (_failing) {
        Log::Info("Preferences are written to " + file.string() + " again.");
    }
    _failing = false;
    _dirty = false;
    return true;
}

bool Preferences::Save() {
    // Without this, a Save before any other access would replace the stored file with an empty
    // map.
    EnsureLoaded();
    return Write(true);
}

void Preferences::Tick(double unscaledNow) {
    if (!_dirty) {
        return;
    }
    // A clock that went backwards belongs to a new frame clock: the last write is long past.
    double since = unscaledNow - _lastTickWrite;
    // After a Tick write at 10.0, a change at 10.1 waits; at 10.25 the difference is no longer
    // below 0.25 and it is written. The first Tick with pending changes after a load writes
    // without waiting.
    if (_tickWrote && since >= 0 && since < MinWriteInterval) {
        return;
    }
    // Recorded before the outcome is known, so a failing write is retried at the same interval and
    // not on every frame.
    _tickWrote = true;
    _lastTickWrite = unscaledNow;
    Write(false);
}

bool Preferences::Flush() {
    return !_dirty || Write(false);
}

bool Preferences::AcceptKey(const std::string& key) {
    // The JSON library throws when asked to dump text that is not UTF-8, so a single bad key in
    // the map would make every later Write fail.
    if (Utf8::IsValid(key)) {
        return true;
    }
    Log::Warning("Preference key '" + Utf8::Printable(key) + "' is not valid UTF-8; the change is ignored.");
    return false;
}

void Preferences::Set(const std::string& key, Value value) {
    EnsureLoaded();
    auto it = _values.find(key);
    // Variants compare equal only when they hold the same type, so int 1 over float 1.0 is a
    // change. Storing an equal value leaves the store clean and causes no write.
    if (it != _values.end() && it->second == value) {
        return;
    }
    _values[key] = std::move(value);
    _dirty = true;
}

int Preferences::GetInt(const std::string& key, int defaultValue) {
    EnsureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) {
        return defaultValue;
    }
    // Floats and strings are not converted; a key stored as 2.5 yields the default.
    if (auto* i = std::get_if<int>(&it->second)) {
        return *i;
    }
    return defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
    EnsureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) {
        return defaultValue;
    }
    if (auto* f = std::get_if<float>(&it->second)) {
        return *f;
    }
    // Integers beyond 2^24 may be rounded: 16777217 comes back as 16777216.
    if (auto* i = std::get_if<int>(&it->second)) {
        return static_cast<float>(*i); // a whole-number float may have been written as an integer
    }
    return defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    EnsureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) {
        return defaultValue;
    }
    if (auto* s = std::get_if<std::string>(&it->second)) {
        return *s;
    }
    return defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) {
    if (AcceptKey(key)) {
        Set(key, value);
    }
}

void Preferences::SetFloat(const std::string& key, float value) {
    if (!AcceptKey(key)) {
        return;
    }
    // JSON has no form for NaN or infinity. The library would write null, which ValueOf refuses on
    // the next load.
    if (!std::isfinite(value)) {
        Log::Warning("Preference '" + key + "' cannot hold " + std::to_string(value) +
                     "; the previous value is kept.");
        return;
    }
    Set(key, value);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    if (!AcceptKey(key)) {
        return;
    }
    if (!Utf8::IsValid(value)) {
        Log::Warning("Preference '" + key + "' was given text that is not valid UTF-8 ('" +
                     Utf8::Printable(value) + "'); the previous value is kept.");
        return;
    }
    Set(key, value);
}

bool Preferences::HasKey(const std::string& key) {
    EnsureLoaded();
    return _values.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
    EnsureLoaded();
    // Deleting an absent key changes nothing and triggers no write.
    if (_values.erase(key) != 0) {
        _dirty = true;
    }
}

void Preferences::DeleteAll() {
    EnsureLoaded();
    if (!_values.empty()) {
        _values.clear();
        _dirty = true;
    }
}

} // namespace Platform
