#pragma once

#include "appcore/audio/IAudioSettingsContainer.h"

namespace AppCore {

// Holds the master layer, the one every stream follows and none can override.
class IAudioSettingsManager : public IAudioSettingsContainer {};

} // namespace AppCore
