/*
 * Builds a template voice and a pool from it at setup, then lends voices out wrapped in builders.
 * Each loan carries a callback that brings the voice back when its sound completes, so callers
 * need not return it.
 */
#include "appcore/audio/AudioStreamManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <limits>

namespace AppCore {

using Platform::SceneObject;

void AudioStreamManager::Setup() {
    SceneObject* templateObject = SceneObject::Create("AudioStream_Prefab");
    auto* source = templateObject->AddComponent<Platform::AudioSource>();
    // A pooled voice starts only through its builder, never because it was handed out.
    source->SetPlayOnAwake(false);
    AudioStream::CreateFromSource(source);
    // Interface and effect sounds: heard the same wherever the listener is.
    source->SetSpatialBlend(0);
    source->SetMaxDistance(std::numeric_limits<float>::max());
    source->SetMinDistance(-std::numeric_limits<float>::max());

    Pooling::Pool* pool = Pooling::Pool::Create(templateObject, InitialStreams, "Pool_AudioStreams");
    _audioStreamPool = pool;
    // Pool and template both outlast scene changes.
    SceneObject::DontDestroyOnLoad(pool->GetSceneObject());
    SceneObject::DontDestroyOnLoad(templateObject);
}

AudioStream::Builder AudioStreamManager::GetStreamBuilder() {
    Pooling::Pool* pool = _audioStreamPool.Get();
    AudioStream* stream = pool != nullptr ? pool->Get<AudioStream>() : nullptr;
    if (stream == nullptr) {
        Platform::Log::Error("The audio stream pool is gone; the sound is not played.");
        return AudioStream::Builder();
    }
    AudioStream::Builder builder(static_cast<IAudioStream*>(stream));
    Platform::Ref<SceneObject> object(stream->GetSceneObject());
    Platform::Ref<Pooling::Pool> owner(pool);
    // Added after the builder is made, because its constructor resets the stream and would clear
    // the callback. It therefore runs before callbacks the caller adds. Pool and object are
    // checked again since either may be gone by then.
    builder.SetOnComplete([object, owner] {
        if (owner && object) {
            owner->Return(object.Get());
        }
    });
    return builder;
}

} // namespace AppCore
