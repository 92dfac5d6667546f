#pragma once

#include "platform/content/ContentReport.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Platform {

// Reading helpers shared by the clip and set readers: each reports a problem at its
// JSON pointer and returns nothing, so a reader can collect every problem of a file.
class AnimationJson {
public:
    // Content files are small; anything bigger is a mistake, not a clip.
    static constexpr std::uintmax_t MaxFileBytes = 16u * 1024u * 1024u;

    // The file's top-level object, or nothing after reporting why it is unusable.
    static std::optional<nlohmann::json> ReadObjectFile(const std::filesystem::path& file,
                                                        ContentReport& report);

    static std::optional<std::string> String(const nlohmann::json& object, const char* key,
                                             const std::string& where, ContentReport& report);
    // A finite number; `fallback` when the key is absent and a fallback is given.
    static std::optional<float> Number(const nlohmann::json& object, const char* key,
                                       const std::string& where, ContentReport& report,
                                       std::optional<float> fallback = std::nullopt);
    static std::optional<bool> Bool(const nlohmann::json& object, const char* key, const std::string& where,
                                    ContentReport& report, bool fallback);
    // An array of at most `maxCount` entries; an absent key is an empty array when optional.
    static const nlohmann::json* Array(const nlohmann::json& object, const char* key,
                                       const std::string& where, ContentReport& report, size_t maxCount,
                                       bool optional);

    static std::string Pointer(const std::string& where, const std::string& key);
    static std::string Pointer(const std::string& where, size_t index);
};

} // namespace Platform
