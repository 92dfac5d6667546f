/*
 * Makes groups on demand and searches streams across them. GetGroup is where groups are added, and
 * Setup uses it for the music and default groups. The stream lookups pass a query for one group to
 * FirstOf or AllOf, which walk the groups in the order they were made.
 */
#include "appcore/audio/AudioGroupManager.h"

namespace AppCore {

void AudioGroupManager::Setup() {
    // Music first, so the list starts as music, then default.
    _musicGroup = GetGroup(Constants::MusicGroupID);
    _defaultGroup = GetGroup(Constants::DefaultGroupID);
}

// An unknown ID, even an empty string, adds a group that stays in the list. Asking twice for
// "Effects" adds one group and returns the same object both times.
std::shared_ptr<IAudioGroup> AudioGroupManager::GetGroup(const std::optional<std::string>& id) {
    if (!id) {
        return nullptr;
    }
    for (const auto& group : _groups) {
        if (group->ID() == *id) {
            return group;
        }
    }
    _groups.push_back(std::make_shared<AudioGroup>(*id));
    return _groups.back();
}

template <class Q> IAudioStream* AudioGroupManager::FirstOf(Q query) const {
    for (const auto& group : _groups) {
        // The search ends at the first hit, so when two groups hold a stream with the wanted ID,
        // the older group's stream is returned.
        if (IAudioStream* found = query(*group)) {
            return found;
        }
    }
    return nullptr;
}

template <class Q> IAudioGroupManager::Streams AudioGroupManager::AllOf(Q query) const {
    Streams out;
    for (const auto& group : _groups) {
        if (std::optional<Streams> found = query(*group)) {
            // Matches are joined group by group: two from the first group and one from the second
            // give a list of three in that order.
            out.insert(out.end(), found->begin(), found->end());
        }
    }
    return out;
}

IAudioStream* AudioGroupManager::GetStream(const std::optional<std::string>& id) const {
    return id ? FirstOf([&](const AudioGroup& g) { return g.GetStream(id); }) : nullptr;
}

IAudioStream* AudioGroupManager::GetStreamByClip(const std::shared_ptr<Platform::AudioClip>& clip) const {
    return clip ? FirstOf([&](const AudioGroup& g) { return g.GetStreamByClip(clip); }) : nullptr;
}

IAudioStream* AudioGroupManager::GetStreamByClip(const std::optional<std::string>& clipName) const {
    return clipName ? FirstOf([&](const AudioGroup& g) { return g.GetStreamByClip(clipName); }) : nullptr;
}

IAudioGroupManager::Streams AudioGroupManager::GetStreams(const std::optional<std::string>& id) const {
    // A missing ID gives an empty list here, while AudioGroup reports it as no value.
    return id ? AllOf([&](const AudioGroup& g) { return g.GetStreams(id); }) : Streams{};
}

IAudioGroupManager::Streams
AudioGroupManager::GetStreamsByClip(const std::shared_ptr<Platform::AudioClip>& clip) const {
    return clip ? AllOf([&](const AudioGroup& g) { return g.GetStreamsByClip(clip); }) : Streams{};
}

IAudioGroupManager::Streams
AudioGroupManager::GetStreamsByClip(const std::optional<std::string>& clipName) const {
    return clipName ? AllOf([&](const AudioGroup& g) { return g.GetStreamsByClip(clipName); }) : Streams{};
}

} // namespace AppCore
