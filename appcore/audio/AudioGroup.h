#pragma once

#include "appcore/audio/AudioSettingsLayer.h"
#include "appcore/audio/IAudioGroup.h"

#include <string>
#include <vector>

namespace AppCore {

// Streams controlled together. Members join and leave only through their own group
// change, which also keeps the list free of streams that are gone.
class AudioGroup final : public IAudioGroup {
public:
    explicit AudioGroup(std::string id);
    AudioGroup(const AudioGroup&) = delete;
    AudioGroup& operator=(const AudioGroup&) = delete;

    const std::string& ID() const override { return _id; }
    void SetID(std::string id) { _id = std::move(id); }
    AudioSettingsLayer& Settings() override { return _settings; }

    // No test for duplicates: a stream's own bookkeeping keeps it in once.
    void Add(IAudioStream* stream);
    // Removes the first occurrence; false when the stream was not a member.
    bool Remove(IAudioStream* stream);
    const std::vector<IAudioStream*>& Members() const { return _streams; }

    IAudioStream* GetStream(const std::optional<std::string>& id) const override;
    IAudioStream* GetStreamByClip(const std::shared_ptr<Platform::AudioClip>& clip) const override;
    IAudioStream* GetStreamByClip(const std::optional<std::string>& clipName) const override;
    std::optional<Streams> GetStreams(const std::optional<std::string>& id) const override;
    std::optional<Streams> GetStreamsByClip(const std::shared_ptr<Platform::AudioClip>& clip) const override;
    std::optional<Streams> GetStreamsByClip(const std::optional<std::string>& clipName) const override;

private:
    template <class P> IAudioStream* First(P matches) const;
    template <class P> Streams All(P matches) const;

    std::string _id;
    std::vector<IAudioStream*> _streams;
    AudioSettingsLayer _settings;
};

} // namespace AppCore
