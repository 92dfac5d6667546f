#include "platform/services/Preferences.h"

#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace Platform {

namespace {
constexpr const char* AppFolder = "patchwork-hero";
constexpr const char* FileName = "preferences.json";

// fsync so the rename below never exposes a file whose data is still in flight.
bool WriteDurably(const std::filesystem::path& file, const std::string& text) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}
} // namespace

std::filesystem::path Preferences::DefaultFilePath() {
    std::filesystem::path base;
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
    if (_file.empty()) {
        _file = DefaultFilePath();
    }
    return _file;
}

void Preferences::UseFile(const std::filesystem::path& file) {
    _file = file;
    Reload();
}

void Preferences::Reload() {
    _values.clear();
    _loaded = false;
    EnsureLoaded();
}

void Preferences::EnsureLoaded() {
    if (_loaded) {
        return;
    }
    _loaded = true;
    std::filesystem::path file = FilePath();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string reason;
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (in.bad()) {
        reason = "it could not be read";
    } else if (doc.is_discarded() || !doc.is_object()) {
        reason = "it is not a valid preferences file";
    }
    if (reason.empty()) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const auto& v = it.value();
            if (v.is_number_integer()) {
                _values[it.key()] = v.get<int>();
            } else if (v.is_number()) {
                _values[it.key()] = v.get<float>();
            } else if (v.is_string()) {
                _values[it.key()] = v.get<std::string>();
            } else {
                Log::Warning("Preference '" + it.key() + "' in " + file.string() +
                             " has an unusable value; ignored.");
            }
        }
        return;
    }
    // Keep the damaged file for inspection instead of overwriting it on the next save.
    std::filesystem::path backup = file;
    backup += ".corrupt";
    std::filesystem::rename(file, backup, ec);
    Log::Warning("Preferences file " + file.string() + " was unusable (" + reason + "); kept it as " +
                 backup.string() + " and started from defaults.");
}

bool Preferences::Write() {
    std::filesystem::path file = FilePath();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : _values) {
        std::visit([&](auto& v) { doc[key] = v; }, value);
    }
    std::filesystem::path temp = file;
    temp += ".tmp";
    if (!WriteDurably(temp, doc.dump(2) + "\n")) {
        Log::Error("Preferences could not be written to " + temp.string() + "; the previous file is kept.");
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::Error("Preferences could not replace " + file.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool Preferences::Save() {
    EnsureLoaded();
    return Write();
}

void Preferences::Set(const std::string& key, Value value) {
    EnsureLoaded();
    _values[key] = std::move(value);
    Write();
}

int Preferences::GetInt(const std::string& key, int defaultValue) {
    EnsureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) {
        return defaultValue;
    }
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
    if (auto* i = std::get_if<int>(&it->second)) {
        return static_cast<float>(*i); // a whole-number float reads back as an integer from JSON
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
    Set(key, value);
}
void Preferences::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool Preferences::HasKey(const std::string& key) {
    EnsureLoaded();
    return _values.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
    EnsureLoaded();
    if (_values.erase(key) != 0) {
        Write();
    }
}

void Preferences::DeleteAll() {
    EnsureLoaded();
    _values.clear();
    Write();
}

} // namespace Platform
