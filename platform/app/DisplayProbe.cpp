/*
 * Judges from SDL's driver name and two environment variables whether a window can be seen.
 */
#include "platform/app/DisplayProbe.h"

#include <SDL.h>
#include <cstdlib>

namespace Platform {

namespace {
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    // A variable set to an empty text counts as unset.
    return value != nullptr && value[0] != '\0';
}
} // namespace

std::string DisplayProbe::VideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // A std::string must not be built from null.
    return driver != nullptr ? driver : "";
}

bool DisplayProbe::IsVisible(const std::string& driver) {
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) {
        return true;
    }
    return driver != "offscreen" && driver != "dummy";
}

} // namespace Platform
