/*
 * Vets web addresses before passing them to the installed backend, and latches the quit request.
 * OpenURL runs IsOpenableUrl before it looks at _backend, so a refused address never gets that
 * far. The backend and the quit flag are static state, which Reset clears; subscribers to the quit
 * event stay.
 */
#include "platform/services/Application.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>

namespace Platform {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Addresses end up in logs; keep control characters out of them.
std::string Printable(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        out.push_back(std::iscntrl(c) ? '?' : static_cast<char>(c));
    }
    return out;
}
} // namespace

bool Application::IsOpenableUrl(const std::string& url) {
    for (unsigned char c : url) {
        if (std::iscntrl(c) || std::isspace(c)) {
            return false;
        }
    }
    auto sep = url.find("://");
    if (sep == std::string::npos) {
        return false;
    }
    std::string scheme = Lower(url.substr(0, sep));
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    // A host must follow; "http://" or "https:///path" names nothing to visit.
    std::string rest = url.substr(sep + 3);
    // Cutting at the first of these keeps an '@' in a path or query out of the host search. With
    // none found, substr takes the whole rest.
    auto hostEnd = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, hostEnd);
    auto at = authority.rfind('@');
    std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
    // An authority of "user@:80" leaves ":80", a port without a host, and is refused.
    return !host.empty() && host[0] != ':';
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("Refused to open '" + Printable(url) + "': only http and https addresses are opened.");
        return false;
    }
    if (!_backend) {
        // The address can be logged as it is here, since IsOpenableUrl has already refused control
        // characters.
        Log::Info("No system browser in this run; not opening '" + url + "'.");
        return false;
    }
    if (!_backend->OpenURL(url)) {
        Log::Warning("The system could not open '" + url + "'.");
        return false;
    }
    return true;
}

void Application::SetBackend(std::unique_ptr<ApplicationBackend> backend) {
    _backend = std::move(backend);
}

Event<>& Application::OnQuitRequested() {
    static Event<> event;
    return event;
}

void Application::Quit() {
    if (_quitRequested) {
        return;
    }
    // Set before Raise, so a handler that calls Quit again returns at once instead of raising the
    // event a second time.
    _quitRequested = true;
    Log::Info("Quit requested.");
    OnQuitRequested().Raise();
}

void Application::Reset() {
    _backend.reset();
    _quitRequested = false;
}

} // namespace Platform
