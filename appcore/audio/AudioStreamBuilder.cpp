/*
 * Carries a stream from reset to start through chained setters, each of which does nothing when no
 * stream is held. Loop and clip go to the source, while volume, mute, pause and pitch go to the
 * stream's own layer, where they combine with the master and the group. Play gives the stream up
 * to the caller; a builder that ends before that disposes of it.
 */
#include "appcore/audio/AudioGroupManager.h"
#include "appcore/audio/AudioStream.h"
#include "appcore/pooling/PoolableElement.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace AppCore {

using Builder = AudioStream::Builder;

Builder::Builder(IAudioStream* stream) {
    auto* concrete = dynamic_cast<AudioStream*>(stream);
    if (concrete == nullptr) {
        Platform::Log::Warning("Stream not found.");
        return;
    }
    _stream = concrete;
    concrete->ResetStream();
}

Builder::Builder(Platform::AudioSource* source) : _stream(AudioStream::CreateFromSource(source)) {}

Builder::~Builder() {
    Dispose();
}

// The other builder must let go, or both destructors would dispose of the same stream.
Builder::Builder(Builder&& other) noexcept : _stream(other._stream) {
    other._stream.Reset();
}

Builder& Builder::operator=(Builder&& other) noexcept {
    if (this != &other) {
        // The stream held so far was never played, so it is disposed of before being replaced.
        Dispose();
        _stream = other._stream;
        other._stream.Reset();
    }
    return *this;
}

Builder& Builder::SetGroup(std::shared_ptr<IAudioGroup> group) {
    if (AudioStream* s = Stream()) {
        s->SetGroup(std::move(group));
    }
    return *this;
}

Builder& Builder::SetID(std::optional<std::string> id) {
    if (AudioStream* s = Stream()) {
        s->SetID(std::move(id));
    }
    return *this;
}

Builder& Builder::SetClip(std::shared_ptr<Platform::AudioClip> clip) {
    if (AudioStream* s = Stream()) {
        s->SetClip(std::move(clip));
    }
    return *this;
}

Builder& Builder::SetLoop(bool loop) {
    if (AudioStream* s = Stream()) {
        s->SetLoop(loop);
    }
    return *this;
}

Builder& Builder::SetVolume(float volume) {
    if (AudioStream* s = Stream()) {
        s->_settings.SetVolume(volume);
    }
    return *this;
}

Builder& Builder::SetMute(bool mute) {
    if (AudioStream* s = Stream()) {
        s->_settings.SetMute(mute);
    }
    return *this;
}

Builder& Builder::SetPause(bool pause) {
    if (AudioStream* s = Stream()) {
        s->_settings.SetPause(pause);
    }
    return *this;
}

// Goes to the layer, unlike AudioStream::SetPitch, so it survives the values applied in Play.
Builder& Builder::SetPitch(float pitch) {
    if (AudioStream* s = Stream()) {
        s->_settings.SetPitch(pitch);
    }
    return *this;
}

Builder& Builder::SetOnComplete(Callback callback) {
    if (AudioStream* s = Stream()) {
        s->SetOnComplete(std::move(callback));
    }
    return *this;
}

Builder& Builder::SetOverrideGroupFlags(OverrideAudioSettingsFlag flags) {
    if (AudioStream* s = Stream()) {
        s->SetOverrideGroupFlags(flags);
    }
    return *this;
}

IAudioStream* Builder::Play() {
    AudioStream* s = Stream();
    if (s == nullptr) {
        return nullptr;
    }
    // A stream with no chosen group joins the default one, so that group's settings reach it too.
    if (!s->_group) {
        s->SetGroup(AudioGroupManager::Instance()->DefaultGroup());
    }
    // Passing true lets a play create the settings manager if there is none yet.
    s->SubscribeSettings(true);
    s->Play();
    // After the start, so a stream whose combined pause is on holds at once.
    s->ApplyEffectiveValues();
    // Letting go here keeps the destructor from returning a voice that is now playing.
    _stream.Reset();
    return s;
}

// A stream without a poolable element is only let go and stays on its object. After Play, or on a
// second call, there is nothing left to do.
void Builder::Dispose() {
    if (AudioStream* s = Stream()) {
        if (auto* poolable = s->GetComponent<Pooling::PoolableElement>()) {
            poolable->Return();
        }
    }
    _stream.Reset();
}

} // namespace AppCore
