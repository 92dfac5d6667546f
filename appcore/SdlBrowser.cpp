/*
 * Hands the address to SDL; a failure is logged with SDL's reason and returned as false.
 */
#include "appcore/SdlBrowser.h"

#include "platform/core/Log.h"

#include <SDL.h>

namespace AppCore {

bool SdlBrowser::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Platform::Log::Warning(std::string("SDL could not open the address: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace AppCore
