#pragma once

#include "appcore/VibroClient.h"
#include "platform/services/Haptics.h"

namespace AppCore {

// Vibration through the platform's haptics and its global switch.
class VornellVibroClient final : public VibroClient {
public:
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    // Takes over the player's stored choice, so it holds from the first frame of every launch.
    void Init() override;
    void Call(VibroType vibroType) override;

    static Platform::HapticPattern PatternOf(VibroType vibroType);
};

} // namespace AppCore
