#pragma once

#include "appcore/audio/IAudioSettingsContainer.h"
#include <string_view>

namespace AppCore {

// Holds the master layer, the one every stream follows and none can override.
class IAudioSettingsManager : public IAudioSettingsContainer {
public:
    static constexpr std::string_view ContentName = "IAudioSettingsManager";
};

} // namespace AppCore
