#pragma once

#include "platform/services/Haptics.h"

#include <memory>

struct _SDL_GameController;

namespace AppCore {

// Haptic patterns as rumble on the first game controller that can rumble.
// Controllers may come and go; each pattern looks for one again when needed.
class SdlRumbleDevice final : public Platform::HapticsDevice {
public:
    // Null (with the reason logged) when SDL's controller support cannot start.
    static std::unique_ptr<SdlRumbleDevice> Create();
    ~SdlRumbleDevice() override;

    bool Play(Platform::HapticPattern pattern) override;
    std::string Name() const override { return "SDL game controller rumble"; }

    struct Rumble {
        unsigned short low;
        unsigned short high;
        unsigned int milliseconds;
    };
    static Rumble RumbleOf(Platform::HapticPattern pattern);

private:
    SdlRumbleDevice() = default;
    _SDL_GameController* FindController();

    _SDL_GameController* _controller = nullptr;
};

} // namespace AppCore
