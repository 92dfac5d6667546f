/*
 * Finds the concrete stream behind an interface pointer and forwards the change to it. The setters
 * return the pointer they were given even when nothing was found, so calls can be chained and a
 * null stays null.
 */
#include "appcore/audio/AudioStreamExtensions.h"

#include "platform/core/Log.h"

namespace AppCore {

AudioStream* AudioStreamExtensions::Find(IAudioStream* stream) {
    auto* concrete = dynamic_cast<AudioStream*>(stream);
    if (concrete == nullptr) {
        Platform::Log::Warning("Stream not found.");
    }
    return concrete;
}

IAudioStream* AudioStreamExtensions::SetID(IAudioStream* stream, std::optional<std::string> id) {
    if (AudioStream* s = Find(stream)) {
        s->SetID(std::move(id));
    }
    return stream;
}

// Adds to the callbacks already waiting and replaces none, so a pooled stream still returns to its
// pool.
IAudioStream* AudioStreamExtensions::SetOnComplete(IAudioStream* stream, AudioStream::Callback callback) {
    if (AudioStream* s = Find(stream)) {
        s->SetOnComplete(std::move(callback));
    }
    return stream;
}

IAudioStream* AudioStreamExtensions::SetOverrideGroupFlags(IAudioStream* stream,
                                                           OverrideAudioSettingsFlag flags) {
    if (AudioStream* s = Find(stream)) {
        s->SetOverrideGroupFlags(flags);
    }
    return stream;
}

// The completion callbacks have run by the time this returns.
void AudioStreamExtensions::Stop(IAudioStream* stream) {
    if (AudioStream* s = Find(stream)) {
        s->Stop();
    }
}

} // namespace AppCore
