#include "appcore/audio/AppCoreAudioTypes.h"

#include "appcore/AppServices.h"
#include "appcore/audio/AudioGroupManager.h"
#include "appcore/audio/AudioSettingsManager.h"
#include "appcore/audio/AudioStream.h"
#include "appcore/audio/AudioStreamManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace AppCore {

using Platform::TypeRegistry;

void AppCoreAudioTypes::Register() {
    TypeRegistry::RegisterComponent<AudioStream>("AudioStream");
    TypeRegistry::RegisterComponent<AudioGroupManager>("AudioGroupManager");
    TypeRegistry::RegisterComponent<AudioSettingsManager>("AudioSettingsManager");
    TypeRegistry::RegisterComponent<AudioStreamManager>("AudioStreamManager");
    TypeRegistry::RegisterAbstract<IAudioStream>("IAudioStream");
    TypeRegistry::RegisterAbstract<IAudioGroupManager>("IAudioGroupManager");
    TypeRegistry::RegisterAbstract<IAudioSettingsManager>("IAudioSettingsManager");
    TypeRegistry::RegisterAbstract<IAudioStreamManager>("IAudioStreamManager");

    TypeRegistry::RegisterMethod<AudioStream>("AudioStream", "Play", &AudioStream::Play);
    TypeRegistry::RegisterMethod<AudioStream>("AudioStream", "Stop", &AudioStream::Stop);

    AppServices::Provide<AudioGroupManager>("AudioGroupManager");
    AppServices::Provide<AudioSettingsManager>("AudioSettingsManager");
    AppServices::Provide<AudioStreamManager>("AudioStreamManager");
}

} // namespace AppCore
