#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;

namespace Platform {

struct WindowOptions {
    std::string title = "Patchwork Hero";
    int width = 540; // window points; portrait by default
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool hidden = false;
};

// The game's SDL window with an OpenGL 3.3 core context. It feeds Input with the
// events it pumps and keeps Screen at the size of its drawable area.
class Window {
public:
    // Null, with the reason in the log, when there is no display or no usable GL.
    static std::unique_ptr<Window> TryCreate(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    struct Events {
        bool quit = false;
        bool resized = false;
    };
    // Handles every pending event; call once per frame, before the host's frame.
    Events PumpEvents();
    // Waits up to `milliseconds` for an event (a minimised game sleeps here instead of spinning).
    void WaitForEvent(int milliseconds);
    bool IsMinimised() const;

    int Width() const; // points
    int Height() const;
    int DrawableWidth() const; // pixels
    int DrawableHeight() const;

    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    // False when the driver refuses the change.
    bool SetVsync(bool vsync);
    bool Vsync() const { return _vsync; }

    // Writes the next presented frame to a PNG file.
    void RequestScreenshot(std::filesystem::path file);
    // Result of the last screenshot written by Present.
    bool LastScreenshotWritten() const { return _screenshotWritten; }
    // Shows the frame: a requested screenshot is read from the back buffer first.
    void Present();

    SDL_Window* Native() const { return _window; }

private:
    Window() = default;
    void UpdateScreenSize();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsync = false;
    bool _minimised = false;
    bool _padsOpened = false;
    std::filesystem::path _screenshot;
    bool _screenshotWritten = false;
};

} // namespace Platform
