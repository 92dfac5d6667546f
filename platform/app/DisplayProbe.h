#pragma once

#include <string>

namespace Platform {

// Whether an opened window reaches a screen someone can see. With no display
// server SDL falls back to drivers that draw into memory; a game there would run
// a headless run at real-time pace, so the program treats it as headless.
class DisplayProbe {
public:
    // SDL's video driver in use ("x11", "offscreen", ...), empty before video starts.
    static std::string VideoDriver();
    // `driver` is SDL's video driver; a display server named by DISPLAY or
    // WAYLAND_DISPLAY counts as visible whatever the driver.
    static bool IsVisible(const std::string& driver);
};

} // namespace Platform
