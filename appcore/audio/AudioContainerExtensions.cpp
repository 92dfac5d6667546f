/*
 * Finds the writable layer behind a container, or warns and gives null.
 */
#include "appcore/audio/AudioContainerExtensions.h"

#include "platform/core/Log.h"

namespace AppCore {

AudioSettingsLayer* AudioContainerExtensions::LayerOf(IAudioSettingsContainer* container) {
    if (container == nullptr) {
        Platform::Log::Warning("Container not found.");
        return nullptr;
    }
    // The cast gives null when the container's settings are of another class than
    // AudioSettingsLayer.
    auto* layer = dynamic_cast<AudioSettingsLayer*>(&container->Settings());
    if (layer == nullptr) {
        Platform::Log::Warning("Container not found.");
    }
    return layer;
}

} // namespace AppCore
