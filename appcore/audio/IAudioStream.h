/*
 * Shows other code a voice's identity, clip, source and group, and the parts of the group's layer
 * it ignores. Its own settings layer comes through the container base, so a stream is adjusted the
 * same way as a group or the master.
 */
#pragma once

#include "appcore/audio/IAudioSettingsContainer.h"
#include "appcore/audio/OverrideAudioSettingsFlag.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class AudioClip;
class AudioSource;
} // namespace Platform

namespace AppCore {

class IAudioGroup;

// One playing voice as others see it.
class IAudioStream : public IAudioSettingsContainer {
public:
    static constexpr std::string_view ContentName = "IAudioStream";
    virtual const std::optional<std::string>& ID() const = 0;
    virtual bool Loop() const = 0;
    virtual std::shared_ptr<Platform::AudioClip> Clip() const = 0;
    // A raw pointer, unlike the clip and the group: holding it keeps nothing alive.
    virtual Platform::AudioSource* Source() const = 0;
    virtual std::shared_ptr<IAudioGroup> Group() const = 0;
    virtual OverrideAudioSettingsFlag OverrideGroupFlags() const = 0;
};

} // namespace AppCore
