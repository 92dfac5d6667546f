#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetLibrary.h"
#include "platform/reflect/TypeRegistry.h"

namespace Platform {

void AudioTypes::Register() {
    TypeRegistry::RegisterComponent<AudioSource>("AudioSource");
    TypeRegistry::RegisterMethod<AudioSource>("AudioSource", "Play", &AudioSource::Play);
    TypeRegistry::RegisterMethod<AudioSource>("AudioSource", "Pause", &AudioSource::Pause);
    TypeRegistry::RegisterMethod<AudioSource>("AudioSource", "UnPause", &AudioSource::UnPause);
    TypeRegistry::RegisterMethod<AudioSource>("AudioSource", "Stop", &AudioSource::Stop);
    AssetLibrary::RegisterLoader<AudioClip>(&AudioClip::LoadWav);
}

} // namespace Platform
