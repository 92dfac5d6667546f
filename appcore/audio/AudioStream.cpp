/*
 * Combines up to three settings layers into the volume, pitch, mute and pause of one audio source,
 * and runs callbacks when the sound ends. A builder resets a stream, configures it and starts it.
 * After that, a change announced by a subscribed layer reaches a handler here, which works out the
 * combined value afresh from all the layers. Update notices the end of the sound, while Stop
 * forces it. Subscriptions are made with this stream's address, so the destroy hook and the
 * destructor both leave the group and unsubscribe.
 */
#include "appcore/audio/AudioStream.h"

#include "appcore/audio/AudioGroup.h"
#include "appcore/audio/AudioGroupManager.h"
#include "appcore/audio/AudioSettingsManager.h"
#include "appcore/audio/AudioStreamManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

namespace AppCore {

using Platform::AudioSource;

AudioStream::~AudioStream() {
    // A stream destroyed without ever waking (its object never active) never ran its
    // disable hook; it must still leave its group and the master layer.
    SetGroup(nullptr);
    UnsubscribeSettings();
}

// Group, identifier, callbacks and subscriptions are left out: they belong to a single use and are
// set up again for the next one.
void AudioStream::Reflect(Platform::Fields& f) {
    f("_source", _source);
    f("_settings", _settings);
    f("_overrideGroupFlags", _overrideGroupFlags);
}

void AudioStream::Bind(Platform::MethodBinder<AudioStream>& bind) {
    bind("Play", &AudioStream::Play);
    bind("Stop", &AudioStream::Stop);
}

bool AudioStream::Loop() const {
    AudioSource* source = _source.Get();
    return source != nullptr && source->Loop();
}

void AudioStream::SetLoop(bool loop) {
    if (AudioSource* source = _source.Get()) {
        source->SetLoop(loop);
    }
}

std::shared_ptr<Platform::AudioClip> AudioStream::Clip() const {
    AudioSource* source = _source.Get();
    return source != nullptr ? source->Clip() : nullptr;
}

void AudioStream::SetClip(std::shared_ptr<Platform::AudioClip> clip) {
    if (AudioSource* source = _source.Get()) {
        source->SetClip(std::move(clip));
    }
}

float AudioStream::Pitch() const {
    AudioSource* source = _source.Get();
    return source != nullptr ? source->Pitch() : 1.0f;
}

// Writes straight to the source, so the next pitch change in a layer or the next
// ApplyEffectiveValues overwrites it. A pitch that should last belongs in the stream's own layer.
void AudioStream::SetPitch(float pitch) {
    if (AudioSource* source = _source.Get()) {
        source->SetPitch(pitch);
    }
}

void AudioStream::SetOverrideGroupFlags(OverrideAudioSettingsFlag flags) {
    _overrideGroupFlags = flags;
    ApplyEffectiveValues();
}

// The old group is left while _group still holds it, since its layer must be alive to unsubscribe
// from. Only an AudioGroup keeps a member list; another kind of group is just listened to. Joining
// does not push the new layer's values to the source; that waits for ApplyEffectiveValues or a
// later change.
void AudioStream::SetGroup(std::shared_ptr<IAudioGroup> group) {
    if (_group) {
        UnsubscribeLayer(_group->Settings());
        if (auto* members = dynamic_cast<AudioGroup*>(_group.get())) {
            members->Remove(this);
        }
    }
    _group = std::move(group);
    if (_group) {
        if (auto* members = dynamic_cast<AudioGroup*>(_group.get())) {
            members->Add(this);
        }
        SubscribeLayer(_group->Settings());
    }
}

void AudioStream::Play() {
    if (AudioSource* source = _source.Get()) {
        source->Play();
    }
}

void AudioStream::Stop() {
    if (AudioSource* source = _source.Get()) {
        source->Stop();
    }
    // Callbacks run before Stop returns, and one of them may hand a pooled stream back, so callers
    // should not count on its settings afterwards.
    InvokeComplete();
}

void AudioStream::SetOnComplete(Callback callback) {
    _onComplete.push_back(std::move(callback));
}

// A missing source counts as finished, so callbacks waiting on it still run. A stream on hold is
// skipped, because a silent source then does not mean the end. Later frames find the callback list
// empty, so each callback runs once.
void AudioStream::Update() {
    AudioSource* source = _source.Get();
    if (!_pause && (source == nullptr || !source->IsPlaying())) {
        InvokeComplete();
    }
}

void AudioStream::InvokeComplete() {
    // The list is emptied before the callbacks run: a callback that plays this very
    // stream again (a pooled one comes straight back) adds callbacks of the new play,
    // and those must survive the end of the old one.
    std::vector<Callback> callbacks;
    callbacks.swap(_onComplete);
    for (const Callback& callback : callbacks) {
        if (callback) {
            callback();
        }
    }
}

void AudioStream::OnDisable() {
    ResetStream();
}

void AudioStream::OnDestroy() {
    SetGroup(nullptr);
    UnsubscribeSettings();
}

// Pending callbacks are dropped without being run. The new use number makes handles from the
// earlier use read as empty. Unsubscribing comes before the layer is reset, so that clearing its
// values does not call the handlers halfway through.
void AudioStream::ResetStream() {
    ++_use;
    UnsubscribeSettings();
    SetGroup(nullptr);
    _id.reset();
    _pause = false;
    _settings.Reset();
    _onComplete.clear();
    if (AudioSource* source = _source.Get()) {
        source->SetLoop(false);
        source->SetClip(nullptr);
        source->SetPitch(1);
    }
    _overrideGroupFlags = OverrideAudioSettingsFlag::None;
    // Listening starts again here so that values a builder puts in the layer can reach the source
    // even before the play.
    SubscribeSettings(false);
    ApplyEffectiveValues();
}

void AudioStream::SubscribeLayer(IAudioSettingsLayer& layer) {
    layer.OnVolumeChanged().Subscribe(this, &AudioStream::OnVolumeChanged);
    layer.OnPitchChanged().Subscribe(this, &AudioStream::OnPitchChanged);
    layer.OnMute().Subscribe(this, &AudioStream::OnMuteChanged);
    layer.OnPause().Subscribe(this, &AudioStream::OnPauseChanged);
}

void AudioStream::UnsubscribeLayer(IAudioSettingsLayer& layer) {
    layer.OnVolumeChanged().Unsubscribe(this, &AudioStream::OnVolumeChanged);
    layer.OnPitchChanged().Unsubscribe(this, &AudioStream::OnPitchChanged);
    layer.OnMute().Unsubscribe(this, &AudioStream::OnMuteChanged);
    layer.OnPause().Unsubscribe(this, &AudioStream::OnPauseChanged);
}

// Can be called repeatedly: the flag guards the stream's own layer and a live master layer ends
// the call early, so no handler is subscribed twice. If the earlier master is gone, the current
// one is looked up again.
void AudioStream::SubscribeSettings(bool createMaster) {
    if (!_ownSubscribed) {
        SubscribeLayer(_settings);
        _ownSubscribed = true;
    }
    if (MasterLayer() != nullptr) {
        return;
    }
    // Resets also run while objects are being torn down, when making a settings
    // service would be wrong; only a play may bring one up.
    IAudioSettingsManager* manager =
        createMaster ? AudioSettingsManager::Instance() : AudioSettingsManager::Registered();
    if (manager == nullptr) {
        return;
    }
    // The layer is a plain pointer into the manager, so a reference to the manager is kept beside
    // it to tell whether the pointer may still be used.
    _masterOwner = Platform::Ref<Platform::Object>(dynamic_cast<Platform::Object*>(manager));
    _masterLayer = &manager->Settings();
    SubscribeLayer(*_masterLayer);
}

void AudioStream::UnsubscribeSettings() {
    if (_ownSubscribed) {
        UnsubscribeLayer(_settings);
        _ownSubscribed = false;
    }
    if (IAudioSettingsLayer* master = MasterLayer()) {
        UnsubscribeLayer(*master);
    }
    _masterOwner.Reset();
    _masterLayer = nullptr;
}

IAudioSettingsLayer* AudioStream::MasterLayer() const {
    return _masterOwner ? _masterLayer : nullptr;
}

// Null means the group has no say in this one setting, either because there is no group or because
// its override flag is set.
IAudioSettingsLayer* AudioStream::GroupLayerFor(OverrideAudioSettingsFlag flag) const {
    return _group && !HasFlag(_overrideGroupFlags, flag) ? &_group->Settings() : nullptr;
}

// Layers multiply: 0.5 here, 0.8 on the master and 0.5 on the group give 0.2. With the Volume
// override flag set the group drops out and the result is 0.4.
float AudioStream::EffectiveVolume() const {
    float volume = _settings.Volume();
    if (IAudioSettingsLayer* m = MasterLayer()) {
        volume *= m->Volume();
    }
    if (IAudioSettingsLayer* g = GroupLayerFor(OverrideAudioSettingsFlag::Volume)) {
        volume *= g->Volume();
    }
    return volume;
}

float AudioStream::EffectivePitch() const {
    float pitch = _settings.Pitch();
    if (IAudioSettingsLayer* m = MasterLayer()) {
        pitch *= m->Pitch();
    }
    if (IAudioSettingsLayer* g = GroupLayerFor(OverrideAudioSettingsFlag::Pitch)) {
        pitch *= g->Pitch();
    }
    return pitch;
}

// One muted layer is enough to silence the stream, and unmuting it helps only if no other layer is
// muted.
bool AudioStream::EffectiveMute() const {
    IAudioSettingsLayer* m = MasterLayer();
    IAudioSettingsLayer* g = GroupLayerFor(OverrideAudioSettingsFlag::Mute);
    return _settings.Mute() || (m != nullptr && m->Mute()) || (g != nullptr && g->Mute());
}

bool AudioStream::EffectivePause() const {
    IAudioSettingsLayer* m = MasterLayer();
    IAudioSettingsLayer* g = GroupLayerFor(OverrideAudioSettingsFlag::Pause);
    return _settings.Pause() || (m != nullptr && m->Pause()) || (g != nullptr && g->Pause());
}

void AudioStream::ApplyEffectiveValues() {
    float volume = EffectiveVolume();
    bool mute = EffectiveMute();
    bool pause = EffectivePause();
    AudioSource* source = _source.Get();
    if (source != nullptr) {
        source->SetVolume(volume);
        // Pitch too: the layers only announce changes, so a stream that joins a group or
        // starts under a master already pitched would otherwise play at its own pitch
        // until the next change.
        source->SetPitch(EffectivePitch());
        source->SetMute(mute);
    }
    // Stored even without a source, since Update reads it to decide whether the stream has ended.
    _pause = pause;
    if (source != nullptr) {
        pause ? source->Pause() : source->UnPause();
    }
}

// The argument is ignored because it is one layer's value, not the product. The same holds for the
// other handlers.
void AudioStream::OnVolumeChanged(float) {
    if (AudioSource* source = _source.Get()) {
        source->SetVolume(EffectiveVolume());
    }
}

void AudioStream::OnPitchChanged(float) {
    if (AudioSource* source = _source.Get()) {
        source->SetPitch(EffectivePitch());
    }
}

void AudioStream::OnMuteChanged(bool) {
    if (AudioSource* source = _source.Get()) {
        source->SetMute(EffectiveMute());
    }
}

void AudioStream::OnPauseChanged(bool) {
    // If master and group are both paused and the group resumes, the result stays true and the
    // source remains held.
    _pause = EffectivePause();
    if (AudioSource* source = _source.Get()) {
        _pause ? source->Pause() : source->UnPause();
    }
}

// Adds a new component on every call and does not subscribe it to any layer; that happens in a
// reset or in the builder's Play.
AudioStream* AudioStream::CreateFromSource(AudioSource* source) {
    if (source == nullptr) {
        Platform::Log::Warning("Cannot make an audio stream without an audio source.");
        return nullptr;
    }
    auto* stream = source->GetSceneObject()->AddComponent<AudioStream>();
    stream->_source = source;
    return stream;
}

// This builder resets the stream, so a loop, clip or pitch already set on the source is cleared
// and must be given again.
AudioStream::Builder AudioStream::GetBuilder(AudioSource* source) {
    return Builder(static_cast<IAudioStream*>(CreateFromSource(source)));
}

AudioStream::Builder AudioStream::GetBuilder() {
    return AudioStreamManager::Instance()->GetStreamBuilder();
}

IAudioStream* AudioStream::Play(std::shared_ptr<Platform::AudioClip> clip) {
    return Play(std::move(clip), PlayOptions{});
}

IAudioStream* AudioStream::Play(std::shared_ptr<Platform::AudioClip> clip, PlayOptions options) {
    // Without a source the voice comes from the pool and returns there on completion.
    Builder builder = options.source ? GetBuilder(options.source.Get()) : GetBuilder();
    builder.SetClip(std::move(clip));
    if (options.group) {
        builder.SetGroup(options.group);
    }
    if (options.id) {
        builder.SetID(options.id);
    }
    if (options.loop) {
        builder.SetLoop(*options.loop);
    }
    if (options.volume) {
        builder.SetVolume(*options.volume);
    }
    if (options.mute) {
        builder.SetMute(*options.mute);
    }
    if (options.pause) {
        builder.SetPause(*options.pause);
    }
    if (options.pitch) {
        builder.SetPitch(*options.pitch);
    }
    if (options.overrideGroupFlags) {
        builder.SetOverrideGroupFlags(*options.overrideGroupFlags);
    }
    if (options.onComplete) {
        builder.SetOnComplete(std::move(options.onComplete));
    }
    return builder.Play();
}

} // namespace AppCore
