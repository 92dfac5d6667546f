#pragma once

#include "appcore/audio/IAudioSettingsLayer.h"

namespace AppCore {

// Anything that carries a settings layer: the master settings, a group, a stream.
// The layer behind it is always an AudioSettingsLayer, which is what lets the
// container functions write to it.
class IAudioSettingsContainer {
public:
    virtual ~IAudioSettingsContainer() = default;
    virtual IAudioSettingsLayer& Settings() = 0;
};

} // namespace AppCore
