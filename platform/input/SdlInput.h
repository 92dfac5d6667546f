#pragma once

#include <glm/vec2.hpp>

union SDL_Event;

namespace Platform {

// Turns SDL events into Input reports and owns the one gamepad in use (the first
// one plugged in; the next one takes over when it is unplugged).
class SdlInput {
public:
    // `pixelsPerPoint` converts window coordinates to drawable pixels; `drawableSize`
    // is the size of the drawable area, used to put the origin at the bottom left.
    static void HandleEvent(const SDL_Event& event, glm::vec2 pixelsPerPoint, glm::vec2 drawableSize);
    // Opens a pad that was plugged in before the event loop started.
    static void OpenFirstGamepad();
    static void CloseGamepad();
};

} // namespace Platform
