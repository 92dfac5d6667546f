/*
 * Owns the audio groups and looks up streams across them. The group list fills as groups are asked
 * for; the music and default handles point to two of its entries and are null until Setup has run.
 * Groups are handed out as shared pointers, streams as plain pointers that the caller does not
 * own.
 */
#pragma once

#include "appcore/AppService.h"
#include "appcore/audio/AudioGroup.h"
#include "appcore/audio/IAudioGroupManager.h"

#include <memory>
#include <string_view>
#include <vector>

namespace AppCore {

class AudioGroupManager final : public AppService<AudioGroupManager, IAudioGroupManager>,
                                public IAudioGroupManager {
public:
    static constexpr std::string_view ContentName = "AudioGroupManager";
    static constexpr const char* ServiceName = "AudioGroupManager";
    static constexpr bool DeactivateDuplicate = true;

    // IDs are compared exactly, so GetGroup("music") makes a group of its own beside "Music".
    struct Constants {
        static constexpr const char* DefaultGroupID = "Default";
        static constexpr const char* MusicGroupID = "Music";
    };

    std::shared_ptr<IAudioGroup> DefaultGroup() const override { return _defaultGroup; }
    std::shared_ptr<IAudioGroup> MusicGroup() const override { return _musicGroup; }
    // Not const, unlike the stream lookups, because it may add a group. Null comes back only when
    // no ID is given.
    std::shared_ptr<IAudioGroup> GetGroup(const std::optional<std::string>& id) override;
    // The groups in the order they were made.
    const std::vector<std::shared_ptr<AudioGroup>>& Groups() const { return _groups; }

    IAudioStream* GetStream(const std::optional<std::string>& id) const override;
    IAudioStream* GetStreamByClip(const std::shared_ptr<Platform::AudioClip>& clip) const override;
    IAudioStream* GetStreamByClip(const std::optional<std::string>& clipName) const override;
    Streams GetStreams(const std::optional<std::string>& id) const override;
    Streams GetStreamsByClip(const std::shared_ptr<Platform::AudioClip>& clip) const override;
    Streams GetStreamsByClip(const std::optional<std::string>& clipName) const override;

protected:
    void Setup() override;

private:
    // The bodies are in the .cpp, so these templates can be used only there.
    template <class Q> IAudioStream* FirstOf(Q query) const;
    template <class Q> Streams AllOf(Q query) const;

    std::vector<std::shared_ptr<AudioGroup>> _groups;
    std::shared_ptr<IAudioGroup> _defaultGroup;
    std::shared_ptr<IAudioGroup> _musicGroup;
};

} // namespace AppCore
