/*
 * Wraps lookups in nlohmann::json so that a missing key, a wrong type or an excessive number
 * becomes a report entry and an empty result instead of an exception. ReadObjectFile yields the
 * top-level object, and the other helpers read one key of an object. Their `where` is the JSON
 * pointer of that object, empty at the top level, which Pointer extends by a key or an index.
 */
#include "platform/animation/AnimationJson.h"

#include <cmath>
#include <fstream>

namespace Platform {

std::optional<nlohmann::json> AnimationJson::ReadObjectFile(const std::filesystem::path& file,
                                                            ContentReport& report) {
    // With an error code file_size does not throw, so a missing file ends up in the report.
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        report.Error("", "the file cannot be read: " + ec.message());
        return std::nullopt;
    }
    // Tested before parsing, so an oversized file is never loaded into memory. Exactly 16777216
    // bytes still pass.
    if (size > MaxFileBytes) {
        report.Error("", "the file is larger than " + std::to_string(MaxFileBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        report.Error("", "the file cannot be opened");
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        report.Error("", "the file is not valid JSON");
        return std::nullopt;
    }
    if (!j.is_object()) {
        report.Error("", "expected a JSON object");
        return std::nullopt;
    }
    return j;
}

std::optional<std::string> AnimationJson::String(const nlohmann::json& object, const char* key,
                                                 const std::string& where, ContentReport& report) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        report.Error(Pointer(where, key), "expected a non-empty string");
        return std::nullopt;
    }
    return it->get<std::string>();
}

// The fallback stands in for an absent key only. With a fallback of 1, no "speed" gives 1, but
// "speed": "fast" is an error.
std::optional<float> AnimationJson::Number(const nlohmann::json& object, const char* key,
                                           const std::string& where, ContentReport& report,
                                           std::optional<float> fallback) {
    auto it = object.find(key);
    if (it == object.end() && fallback) {
        return fallback;
    }
    // Range and finiteness are tested as double, since the later conversion to float could
    // overflow.
    if (it == object.end() || !it->is_number() || !std::isfinite(it->get<double>()) ||
        std::fabs(it->get<double>()) > 1e9) {
        report.Error(Pointer(where, key), "expected a finite number");
        return std::nullopt;
    }
    return it->get<float>();
}

std::optional<bool> AnimationJson::Bool(const nlohmann::json& object, const char* key,
                                        const std::string& where, ContentReport& report, bool fallback) {
    auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if (!it->is_boolean()) {
        report.Error(Pointer(where, key), "expected true or false");
        return std::nullopt;
    }
    return it->get<bool>();
}

// The result points into `object` or at a shared empty array, so the caller does not own it and
// must keep the JSON alive while using it. Null means that an error was reported.
const nlohmann::json* AnimationJson::Array(const nlohmann::json& object, const char* key,
                                           const std::string& where, ContentReport& report, size_t maxCount,
                                           bool optional) {
    // Static, so that the returned address outlives the call.
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = object.find(key);
    if (it == object.end() && optional) {
        return &empty;
    }
    if (it == object.end() || !it->is_array()) {
        report.Error(Pointer(where, key), "expected an array");
        return nullptr;
    }
    if (it->size() > maxCount) {
        report.Error(Pointer(where, key), "more than " + std::to_string(maxCount) + " entries");
        return nullptr;
    }
    return &*it;
}

// Escapes one character at a time, so the '~' it adds is not escaped again: the key "a/b~c" below
// "/overrides" gives "/overrides/a~1b~0c".
std::string AnimationJson::Pointer(const std::string& where, const std::string& key) {
    std::string escaped;
    for (char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return where + "/" + escaped;
}

std::string AnimationJson::Pointer(const std::string& where, size_t index) {
    return where + "/" + std::to_string(index);
}

} // namespace Platform
