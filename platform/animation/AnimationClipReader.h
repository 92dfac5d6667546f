#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/content/ContentReport.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

namespace Platform {

// Builds clips from "*.clip.json" content. A clip with any problem is refused as a
// whole: every problem is reported (file, JSON pointer, reason) and nothing is returned.
class AnimationClipReader {
public:
    static constexpr size_t MaxTracks = 128;
    static constexpr size_t MaxKeys = 10000;
    static constexpr size_t MaxEvents = 256;

    static std::shared_ptr<AnimationClip> Read(const nlohmann::json& clip, ContentReport& report);
    // The asset library's loader: throws std::runtime_error with the first problem.
    static std::shared_ptr<AnimationClip> LoadFile(const std::filesystem::path& file);

private:
    static bool ReadTrack(const nlohmann::json& track, const std::string& where, float length,
                          AnimationClip::Track& out, ContentReport& report);
    template <class K, class Make>
    static bool ReadKeys(const nlohmann::json& track, const char* key, const std::string& where, float length,
                         std::vector<K>& out, ContentReport& report, Make make);
};

} // namespace Platform
