/*
 * Ties the game's start and stop hooks to one object's lifetime.
 */
#include "platform/app/HookSession.h"

namespace Platform {

HookSession::HookSession(const Program::Hooks& hooks, SceneHost& host, const LaunchOptions& options)
    : _hooks(hooks) {
    if (_hooks.onStart) {
        _hooks.onStart(host, options);
    }
}

HookSession::~HookSession() {
    Stop();
}

void HookSession::Stop() {
    if (_stopped) {
        return;
    }
    // Set before the call, so a hook that throws or calls Stop itself is not run again.
    _stopped = true;
    if (_hooks.onStop) {
        _hooks.onStop();
    }
}

} // namespace Platform
