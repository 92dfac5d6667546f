/*
 * Plays haptic patterns as two-motor rumble through SDL. Create starts the controller subsystem,
 * and the destructor closes the open controller before balancing that start. Each Play refreshes
 * SDL's view of the devices, reuses or replaces the cached controller, and sends it strengths and
 * a duration from a fixed table.
 */
#include "appcore/SdlRumbleDevice.h"

#include "platform/core/Log.h"

#include <SDL.h>

namespace AppCore {

using Platform::HapticPattern;

std::unique_ptr<SdlRumbleDevice> SdlRumbleDevice::Create() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Platform::Log::Info(std::string("Gamepad rumble is unavailable: ") + SDL_GetError());
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used. A device exists only after a
    // successful start, which is what lets the destructor quit the subsystem unconditionally.
    return std::unique_ptr<SdlRumbleDevice>(new SdlRumbleDevice());
}

SdlRumbleDevice::~SdlRumbleDevice() {
    if (_controller != nullptr) {
        SDL_GameControllerClose(_controller);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Strengths run from 0 to 0xFFFF, low-frequency motor first, then milliseconds: Selection leaves
// the low motor still and runs the high one at 0x3000 for 20 ms.
SdlRumbleDevice::Rumble SdlRumbleDevice::RumbleOf(HapticPattern pattern) {
    switch (pattern) {
    case HapticPattern::LightImpact:
        return {0x2000, 0x4000, 40};
    case HapticPattern::MediumImpact:
        return {0x5000, 0x8000, 60};
    case HapticPattern::HeavyImpact:
        return {0xC000, 0xC000, 90};
    case HapticPattern::Success:
        return {0x3000, 0x9000, 120};
    case HapticPattern::Warning:
        return {0x8000, 0x6000, 180};
    case HapticPattern::Failure:
        return {0xFFFF, 0x8000, 300};
    case HapticPattern::Selection:
        return {0x0000, 0x3000, 20};
    case HapticPattern::Vibrate:
        return {0xFFFF, 0xFFFF, 400};
    // Default and values outside the enumeration share the rumble after the switch.
    case HapticPattern::Default:
        break;
    }
    return {0x8000, 0x8000, 100};
}

_SDL_GameController* SdlRumbleDevice::FindController() {
    // Picks up controllers plugged in since the last call even when nobody pumps events.
    SDL_GameControllerUpdate();
    if (_controller != nullptr && SDL_GameControllerGetAttached(_controller) == SDL_TRUE) {
        return _controller;
    }
    // A handle to a detached controller is closed before the search, so the cache never keeps a
    // stale one.
    if (_controller != nullptr) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) != SDL_TRUE) {
            continue;
        }
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c == nullptr) {
            continue;
        }
        if (SDL_GameControllerHasRumble(c) == SDL_TRUE) {
            _controller = c;
            return c;
        }
        // Opening was needed to ask about rumble; a controller without it is released and the
        // search goes on.
        SDL_GameControllerClose(c);
    }
    return nullptr;
}

bool SdlRumbleDevice::Play(HapticPattern pattern) {
    SDL_GameController* controller = FindController();
    if (controller == nullptr) {
        return false;
    }
    Rumble r = RumbleOf(pattern);
    // SDL returns 0 on success, and a new rumble replaces one still running.
    return SDL_GameControllerRumble(controller, r.low, r.high, r.milliseconds) == 0;
}

} // namespace AppCore
