/*
 * Keeps a group's streams in joining order and finds them by ID, clip object or clip name. Each
 * lookup pairs one of the three predicates with First for a single stream or All for every match.
 * The list holds plain pointers and owns nothing, so a stream has to be removed before it is
 * destroyed.
 */
#include "appcore/audio/AudioGroup.h"

#include "appcore/audio/IAudioStream.h"
#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace AppCore {

AudioGroup::AudioGroup(std::string id) : _id(std::move(id)) {}

void AudioGroup::Add(IAudioStream* stream) {
    _streams.push_back(stream);
}

bool AudioGroup::Remove(IAudioStream* stream) {
    auto it = std::find(_streams.begin(), _streams.end(), stream);
    if (it == _streams.end()) {
        return false;
    }
    // Erasing keeps the order of the remaining streams, which decides the one First returns.
    _streams.erase(it);
    return true;
}

template <class P> IAudioStream* AudioGroup::First(P matches) const {
    auto it = std::find_if(_streams.begin(), _streams.end(), matches);
    return it == _streams.end() ? nullptr : *it;
}

template <class P> IAudioGroup::Streams AudioGroup::All(P matches) const {
    Streams out;
    std::copy_if(_streams.begin(), _streams.end(), std::back_inserter(out), matches);
    return out;
}

namespace {
auto ById(const std::string& id) {
    // The lambda refers to the caller's string, which must outlive the search. A stream without an
    // ID does not match, even when the string is empty.
    return [&id](const IAudioStream* s) { return s->ID() && *s->ID() == id; };
}
auto ByClip(const std::shared_ptr<Platform::AudioClip>& clip) {
    return [&clip](const IAudioStream* s) { return s->Clip() == clip; };
}
auto ByClipName(const std::string& name) {
    return [&name](const IAudioStream* s) {
        std::shared_ptr<Platform::AudioClip> clip = s->Clip();
        return clip && clip->Name() == name;
    };
}
} // namespace

IAudioStream* AudioGroup::GetStream(const std::optional<std::string>& id) const {
    return id ? First(ById(*id)) : nullptr;
}

IAudioStream* AudioGroup::GetStreamByClip(const std::shared_ptr<Platform::AudioClip>& clip) const {
    // A null clip is turned away here because ByClip would match it with streams that have no
    // clip.
    return clip ? First(ByClip(clip)) : nullptr;
}

IAudioStream* AudioGroup::GetStreamByClip(const std::optional<std::string>& clipName) const {
    return clipName ? First(ByClipName(*clipName)) : nullptr;
}

std::optional<IAudioGroup::Streams> AudioGroup::GetStreams(const std::optional<std::string>& id) const {
    // No value means that no ID was given; an ID without a match gives an empty list instead.
    return id ? std::optional(All(ById(*id))) : std::nullopt;
}

std::optional<IAudioGroup::Streams>
AudioGroup::GetStreamsByClip(const std::shared_ptr<Platform::AudioClip>& clip) const {
    return clip ? std::optional(All(ByClip(clip))) : std::nullopt;
}

std::optional<IAudioGroup::Streams>
AudioGroup::GetStreamsByClip(const std::optional<std::string>& clipName) const {
    return clipName ? std::optional(All(ByClipName(*clipName))) : std::nullopt;
}

} // namespace AppCore
