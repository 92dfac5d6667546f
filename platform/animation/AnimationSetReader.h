#pragma once

#include "platform/animation/AnimationSet.h"
#include "platform/content/ContentReport.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

namespace Platform {

// Builds animation sets (and override sets) from "*.set.json" content, loading their
// clips through the asset library. Problems are reported with file, JSON pointer and
// reason; a bad state, transition or condition is left out and the rest loads. Only a
// set with no usable state at all is refused.
class AnimationSetReader {
public:
    static constexpr size_t MaxParameters = 64;
    static constexpr size_t MaxStates = 128;
    static constexpr size_t MaxBlendClips = 32;
    static constexpr size_t MaxTransitions = 512;
    static constexpr size_t MaxConditions = 16;
    static constexpr size_t MaxOverrides = 256;
    // Override sets may build on override sets, this deep at most (and never in a circle).
    static constexpr int MaxBaseDepth = 8;
    static constexpr float MaxSpeed = 100;

    static std::shared_ptr<AnimationSet> Read(const nlohmann::json& set, ContentReport& report);
    // The asset library's loader: throws std::runtime_error when the set is refused.
    static std::shared_ptr<AnimationSet> LoadFile(const std::filesystem::path& file);

private:
    static std::shared_ptr<AnimationSet> ReadOverride(const nlohmann::json& set, const std::string& name,
                                                      ContentReport& report);
    static std::vector<AnimationSet::Parameter> ReadParameters(const nlohmann::json& set,
                                                               ContentReport& report);
    static std::vector<AnimationSet::State> ReadStates(const nlohmann::json& set,
                                                       const std::vector<AnimationSet::Parameter>& parameters,
                                                       ContentReport& report);
    static bool ReadState(const nlohmann::json& state, const std::string& where,
                          const std::vector<AnimationSet::Parameter>& parameters, AnimationSet::State& out,
                          ContentReport& report);
    static std::vector<AnimationSet::Transition>
    ReadTransitions(const nlohmann::json& set, const std::vector<AnimationSet::State>& states,
                    const std::vector<AnimationSet::Parameter>& parameters, ContentReport& report);
    static bool ReadCondition(const nlohmann::json& condition, const std::string& where,
                              const std::vector<AnimationSet::Parameter>& parameters,
                              AnimationSet::Condition& out, ContentReport& report);
};

} // namespace Platform
