/*
 * Lets content create audio sources by type name and gives the asset library a WAV loader for
 * audio clips.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetLibrary.h"
#include "platform/reflect/TypeRegistry.h"

namespace Platform {

void AudioTypes::Register() {
    TypeRegistry::Register<AudioSource>();
    AssetLibrary::RegisterLoader<AudioClip>(&AudioClip::LoadWav);
}

} // namespace Platform
