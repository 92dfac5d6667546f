/*
 * Registers the audio components and their interfaces with the type registry, then provides the
 * three managers to AppServices by name.
 */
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
    TypeRegistry::Register<AudioStream, AudioGroupManager, AudioSettingsManager, AudioStreamManager>();
    TypeRegistry::RegisterAbstract<IAudioStream, IAudioGroupManager, IAudioSettingsManager,
                                   IAudioStreamManager>();

    // AudioStream is missing from this list on purpose of its role: it is registered as a type
    // above but not provided as a service.
    AppServices::Provide<AudioGroupManager>("AudioGroupManager");
    AppServices::Provide<AudioSettingsManager>("AudioSettingsManager");
    AppServices::Provide<AudioStreamManager>("AudioStreamManager");
}

} // namespace AppCore
