#pragma once

#include "appcore/audio/IAudioGroup.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AppCore {

// All groups of the app, made on first use of their identifier. Groups are shared:
// a stream keeps its group alive for as long as it is a member.
class IAudioGroupManager {
public:
    static constexpr std::string_view ContentName = "IAudioGroupManager";
    using Streams = IAudioGroup::Streams;

    virtual ~IAudioGroupManager() = default;
    virtual std::shared_ptr<IAudioGroup> DefaultGroup() const = 0;
    virtual std::shared_ptr<IAudioGroup> MusicGroup() const = 0;
    // Null for no identifier; otherwise the group of that identifier, made when new.
    virtual std::shared_ptr<IAudioGroup> GetGroup(const std::optional<std::string>& id) = 0;

    // First match across the groups in the order they were made.
    virtual IAudioStream* GetStream(const std::optional<std::string>& id) const = 0;
    virtual IAudioStream* GetStreamByClip(const std::shared_ptr<Platform::AudioClip>& clip) const = 0;
    virtual IAudioStream* GetStreamByClip(const std::optional<std::string>& clipName) const = 0;
    // Every group's matches in group order; always a list, empty without an argument.
    virtual Streams GetStreams(const std::optional<std::string>& id) const = 0;
    virtual Streams GetStreamsByClip(const std::shared_ptr<Platform::AudioClip>& clip) const = 0;
    virtual Streams GetStreamsByClip(const std::optional<std::string>& clipName) const = 0;
};

} // namespace AppCore
