#pragma once

#include "platform/app/Program.h"

namespace Platform {

// The game's part of a run, from its start hook to its stop hook. However the run
// ends, by an early return or an exception, the stop hook runs once and before the
// host goes: what the game made at the start still holds on to the host.
class HookSession {
public:
    HookSession(const Program::Hooks& hooks, SceneHost& host, const LaunchOptions& options);
    ~HookSession();
    HookSession(const HookSession&) = delete;
    HookSession& operator=(const HookSession&) = delete;

    // Runs the stop hook now, if it has not run yet.
    void Stop();

private:
    const Program::Hooks& _hooks;
    bool _stopped = false;
};

} // namespace Platform
