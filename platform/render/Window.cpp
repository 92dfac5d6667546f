/*
 * Opens an SDL window with an OpenGL context, and turns SDL's event queue into input, screen-size
 * updates and a short report for the caller. TryCreate works in stages and returns null when a
 * needed one fails, leaving the destructor to undo what was reached. PumpEvents belongs before a
 * frame's work and Present at its end. Sizes come in window points and in drawable pixels, which
 * differ on high-DPI displays, so the ratio between them is worked out again whenever the size
 * changes.
 */
#include "platform/render/Window.h"

#include "platform/core/Log.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace Platform {

namespace {
// SDL video and the GL library stay loaded once opened: unloading the driver with the
// last window and loading it again with the next one costs time and leaves tools that
// read the process's module list (leak checkers, profilers) blind to the driver.
bool StartVideo() {
    // Set only after both steps below succeed, so a failed attempt is tried again by the next
    // call.
    static bool started = false;
    if (started) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("No display available (") + SDL_GetError() + "); running without a window");
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        Log::Warning(std::string("No OpenGL library (") + SDL_GetError() + "); running without a window");
        // SDL counts subsystem initialisations, so this gives back the one above and a retry
        // starts from the same count.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    started = true;
    return true;
}
} // namespace

std::unique_ptr<Window> Window::TryCreate(const WindowOptions& options) {
    if (!StartVideo()) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used. From here on an early return
    // destroys `w`, and its destructor frees just the members already set.
    std::unique_ptr<Window> w(new Window());
    // SDL reads these attributes while creating the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    // Each side is checked on its own: 0 x 720 becomes 540 x 720.
    int width = options.width > 0 ? options.width : 540;
    int height = options.height > 0 ? options.height : 960;
    w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (w->_window == nullptr) {
        Log::Warning(std::string("The window could not be created (") + SDL_GetError() +
                     "); running without one");
        return nullptr;
    }
    w->_context = SDL_GL_CreateContext(w->_window);
    if (w->_context == nullptr) {
        Log::Warning(std::string("No OpenGL 3.3 core context (") + SDL_GetError() +
                     "); running without a window");
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->_window, static_cast<SDL_GLContext>(w->_context));
    // epoxy asks the current context and returns major * 10 + minor, so 3.3 reads as 33 and 4.1 as
    // 41.
    if (epoxy_gl_version() < 33) {
        Log::Warning("The OpenGL driver offers version " + std::to_string(epoxy_gl_version()) +
                     ", below the 3.3 needed; running without a window");
        return nullptr;
    }
    // The swap interval belongs to the current context, so this must follow SDL_GL_MakeCurrent. A
    // refusal does not stop the window from opening.
    w->SetVsync(options.vsync);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        // Tells the destructor that there is a gamepad subsystem to give back; without one the
        // window still works.
        w->_padsOpened = true;
        SdlInput::OpenFirstGamepad();
    } else {
        Log::Info(std::string("Gamepads are unavailable: ") + SDL_GetError());
    }
    w->UpdateScreenSize();
    Log::Info(std::string("Window ") + std::to_string(w->DrawableWidth()) + "x" +
              std::to_string(w->DrawableHeight()) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

// Teardown runs in reverse order: the gamepad before its subsystem, the context before its window.
// The video subsystem is left running for the next window.
Window::~Window() {
    if (_padsOpened) {
        SdlInput::CloseGamepad();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (_context != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
}

// The third value is pixels per point: 1080 pixels across 540 points give 2.0. The lower bound of
// 1 avoids a division by zero.
void Window::UpdateScreenSize() {
    int points = std::max(1, Width());
    Screen::SetSize(DrawableWidth(), DrawableHeight(),
                    static_cast<float>(DrawableWidth()) / static_cast<float>(points));
}

Window::Events Window::PumpEvents() {
    Events result;
    SDL_Event e;
    glm::vec2 scale(static_cast<float>(DrawableWidth()) / static_cast<float>(std::max(1, Width())),
                    static_cast<float>(DrawableHeight()) / static_cast<float>(std::max(1, Height())));
    glm::vec2 drawable(static_cast<float>(DrawableWidth()), static_cast<float>(DrawableHeight()));
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            result.quit = true;
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Scale and drawable size are refreshed inside the loop, so events queued behind
                // the resize are converted with the new size.
                UpdateScreenSize();
                scale = {static_cast<float>(DrawableWidth()) / static_cast<float>(std::max(1, Width())),
                         static_cast<float>(DrawableHeight()) / static_cast<float>(std::max(1, Height()))};
                drawable = {static_cast<float>(DrawableWidth()), static_cast<float>(DrawableHeight())};
                result.resized = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                _minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                _minimised = false;
                break;
            default:
                break;
            }
        }
        // Input receives every event, including the quit and window events handled above.
        SdlInput::HandleEvent(e, scale, drawable);
    }
    return result;
}

void Window::WaitForEvent(int milliseconds) {
    // With a null event SDL leaves what arrived in the queue, so the next PumpEvents still sees
    // it.
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

bool Window::IsMinimised() const {
    // `_minimised` changes only when events are pumped; asking SDL as well catches a window that
    // was minimised since.
    return _minimised || (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0;
}

int Window::Width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return w;
}
int Window::Height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return h;
}
int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}
int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Fullscreen could not be changed: ") + SDL_GetError());
    }
    // Screen is updated at once instead of at the next PumpEvents.
    UpdateScreenSize();
}

bool Window::IsFullscreen() const {
    // This SDL constant contains the plain fullscreen bit, so the test holds for either kind of
    // fullscreen.
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Window::SetVsync(bool vsync) {
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0) {
        Log::Info(std::string("Vsync could not be ") + (vsync ? "enabled" : "disabled") + ": " +
                  SDL_GetError());
        return false;
    }
    // Reached only on success, so after a refusal Vsync() keeps reporting the last accepted
    // setting.
    _vsync = vsync;
    return true;
}

void Window::RequestScreenshot(std::filesystem::path file) {
    // A second request before Present replaces the first, and an empty path cancels it.
    _screenshot = std::move(file);
}

void Window::Present() {
    if (!_screenshot.empty()) {
        Image image = Screenshot::ReadBackBuffer(DrawableWidth(), DrawableHeight());
        _screenshotWritten = Screenshot::WritePng(image, _screenshot);
        // Cleared even when writing failed, so each request gets one attempt. The read comes
        // before the swap because the back buffer's contents are undefined afterwards.
        _screenshot.clear();
    }
    SDL_GL_SwapWindow(_window);
}

} // namespace Platform
