#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace Platform {

// Hands a web address to the system browser.
class ApplicationBackend {
public:
    virtual ~ApplicationBackend() = default;
    // True when the system accepted the address.
    virtual bool OpenURL(const std::string& url) = 0;
};

// The application as a whole: opening web pages and quitting. Only http and https
// addresses are ever passed on, so authored or downloaded text cannot make the
// system open local files or run other handlers.
class Application {
public:
    // True when the address was handed to the browser.
    static bool OpenURL(const std::string& url);
    static bool IsOpenableUrl(const std::string& url);

    static void SetBackend(std::unique_ptr<ApplicationBackend> backend);
    static ApplicationBackend* Backend() { return _backend.get(); }

    // Asks the main loop to end after the current frame.
    static void Quit();
    static bool IsQuitRequested() { return _quitRequested; }
    // Raised once, by the first Quit; IsQuitRequested already reads true.
    static Event<>& OnQuitRequested();

    // Back to the starting state of a launch (tests).
    static void Reset();

private:
    static inline std::unique_ptr<ApplicationBackend> _backend;
    static inline bool _quitRequested = false;
};

} // namespace Platform
