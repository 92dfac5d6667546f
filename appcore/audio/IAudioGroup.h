#pragma once

#include "appcore/audio/IAudioSettingsContainer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class AudioClip;
}

namespace AppCore {

class IAudioStream;

// A set of streams controlled together through one layer. A lookup given no
// argument (nullopt, or an empty clip) finds nothing.
class IAudioGroup : public IAudioSettingsContainer {
public:
    using Streams = std::vector<IAudioStream*>;

    virtual const std::string& ID() const = 0;
    virtual IAudioStream* GetStream(const std::optional<std::string>& id) const = 0;
    virtual IAudioStream* GetStreamByClip(const std::shared_ptr<Platform::AudioClip>& clip) const = 0;
    virtual IAudioStream* GetStreamByClip(const std::optional<std::string>& clipName) const = 0;
    // Without an argument these give no list at all (nullopt), not an empty one.
    virtual std::optional<Streams> GetStreams(const std::optional<std::string>& id) const = 0;
    virtual std::optional<Streams>
    GetStreamsByClip(const std::shared_ptr<Platform::AudioClip>& clip) const = 0;
    virtual std::optional<Streams> GetStreamsByClip(const std::optional<std::string>& clipName) const = 0;
};

} // namespace AppCore
