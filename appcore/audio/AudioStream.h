#pragma once

#include "appcore/audio/AudioSettingsLayer.h"
#include "appcore/audio/IAudioGroup.h"
#include "appcore/audio/IAudioStream.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/reflect/MethodBinder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class AudioSource;
}

namespace AppCore {

// One voice: drives an audio source from its own layer, its group's layer and the
// master layer, and reports its end through completion callbacks.
class AudioStream final : public Platform::Behaviour, public IAudioStream {
public:
    static constexpr std::string_view ContentName = "AudioStream";
    static void Bind(Platform::MethodBinder<AudioStream>& bind);
    using Callback = std::function<void()>;
    class Builder;

    // What a one-call play may set; anything left out keeps the builder's start value.
    // Fields are in call order, so designated initialisers read naturally:
    //   AudioStream::Play(clip, {.volume = 0.5f, .loop = true});
    struct PlayOptions {
        Platform::Ref<Platform::AudioSource> source{};
        std::optional<float> volume{};
        std::shared_ptr<IAudioGroup> group{};
        std::optional<std::string> id{};
        std::optional<bool> loop{};
        std::optional<bool> mute{};
        std::optional<bool> pause{};
        std::optional<float> pitch{};
        std::optional<OverrideAudioSettingsFlag> overrideGroupFlags{};
        Callback onComplete{};
    };

    ~AudioStream() override;

    // IAudioStream
    const std::optional<std::string>& ID() const override { return _id; }
    bool Loop() const override;
    std::shared_ptr<Platform::AudioClip> Clip() const override;
    Platform::AudioSource* Source() const override { return _source.Get(); }
    std::shared_ptr<IAudioGroup> Group() const override { return _group; }
    OverrideAudioSettingsFlag OverrideGroupFlags() const override { return _overrideGroupFlags; }
    AudioSettingsLayer& Settings() override { return _settings; }

    void SetID(std::optional<std::string> id) { _id = std::move(id); }
    void SetLoop(bool loop);
    void SetClip(std::shared_ptr<Platform::AudioClip> clip);
    // The source's own pitch, outside the layers.
    float Pitch() const;
    void SetPitch(float pitch);
    void SetOverrideGroupFlags(OverrideAudioSettingsFlag flags);
    // Leaves the old group (if any) and joins the new one (if any).
    void SetGroup(std::shared_ptr<IAudioGroup> group);

    // Starts the source, nothing else.
    void Play();
    // Stops the source and completes at once.
    void Stop();
    void SetOnComplete(Callback callback);
    // The effective pause last applied to the source.
    bool IsPausedEffectively() const { return _pause; }
    // Counts the resets: each starts a new use of this voice (see AudioStreamHandle).
    uint64_t Use() const { return _use; }

    static AudioStream* CreateFromSource(Platform::AudioSource* source);
    static Builder GetBuilder(Platform::AudioSource* source);
    static Builder GetBuilder();
    static IAudioStream* Play(std::shared_ptr<Platform::AudioClip> clip);
    static IAudioStream* Play(std::shared_ptr<Platform::AudioClip> clip, PlayOptions options);

    void Reflect(Platform::Fields& f) override;

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Builder;

    // Back to a blank voice: no group, identifier, callbacks, clip or loop, neutral layer.
    void ResetStream();
    void ApplyEffectiveValues();
    void InvokeComplete();

    void SubscribeSettings(bool createMaster);
    void UnsubscribeSettings();
    IAudioSettingsLayer* GroupLayerFor(OverrideAudioSettingsFlag flag) const;
    IAudioSettingsLayer* MasterLayer() const;

    float EffectiveVolume() const;
    float EffectivePitch() const;
    bool EffectiveMute() const;
    bool EffectivePause() const;

    void OnVolumeChanged(float);
    void OnPitchChanged(float);
    void OnMuteChanged(bool);
    void OnPauseChanged(bool);
    void SubscribeLayer(IAudioSettingsLayer& layer);
    void UnsubscribeLayer(IAudioSettingsLayer& layer);

    bool _pause = false;
    std::optional<std::string> _id;
    Platform::Ref<Platform::AudioSource> _source;
    AudioSettingsLayer _settings;
    std::shared_ptr<IAudioGroup> _group;
    OverrideAudioSettingsFlag _overrideGroupFlags = OverrideAudioSettingsFlag::None;
    std::vector<Callback> _onComplete;
    uint64_t _use = 0;

    // Which layers this stream listens to, so it listens to each exactly once.
    bool _ownSubscribed = false;
    Platform::Ref<Platform::Object> _masterOwner;
    IAudioSettingsLayer* _masterLayer = nullptr;
};

// Configures a stream and starts it. A builder dropped before Play() sends a pooled
// stream back to its pool.
class AudioStream::Builder {
public:
    // Takes the stream and resets it.
    explicit Builder(IAudioStream* stream);
    // Makes a new stream on the source's object, as it is.
    explicit Builder(Platform::AudioSource* source);
    Builder() = default;
    ~Builder();
    Builder(Builder&& other) noexcept;
    Builder& operator=(Builder&& other) noexcept;
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // The stream being configured, or null once played or disposed.
    AudioStream* Stream() const { return _stream.Get(); }

    Builder& SetGroup(std::shared_ptr<IAudioGroup> group);
    Builder& SetID(std::optional<std::string> id);
    Builder& SetClip(std::shared_ptr<Platform::AudioClip> clip);
    Builder& SetLoop(bool loop);
    Builder& SetVolume(float volume);
    Builder& SetMute(bool mute);
    Builder& SetPause(bool pause);
    Builder& SetPitch(float pitch);
    Builder& SetOnComplete(Callback callback);
    Builder& SetOverrideGroupFlags(OverrideAudioSettingsFlag flags);
    // Starts the stream and hands it out; null when the builder holds none.
    IAudioStream* Play();
    void Dispose();

private:
    Platform::Ref<AudioStream> _stream;
};

} // namespace AppCore
