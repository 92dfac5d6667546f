#pragma once

#include <functional>

namespace Platform {

class BehaviourSchedule;
class PhaseHooks;
class RoutineScheduler;
class SceneLoader;

// Runs one frame: input, physics, pending Starts, Update, routines, animation,
// LateUpdate, tweens, deferred destroys, end of frame, scene swaps (and the destroys
// they cause), render, audio.
class FrameLoop {
public:
    FrameLoop(PhaseHooks& hooks, BehaviourSchedule& behaviours, RoutineScheduler& routines,
              SceneLoader& loader, std::function<void()> runDestroys);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // One frame of `unscaledDelta` real seconds (the clock clamps it).
    void Run(double unscaledDelta);
    // Inside Run: work that would pull objects from under running code waits for the
    // frame's end.
    bool InFrame() const { return _inFrame; }

private:
    PhaseHooks& _hooks;
    BehaviourSchedule& _behaviours;
    RoutineScheduler& _routines;
    SceneLoader& _loader;
    std::function<void()> _runDestroys;
    bool _inFrame = false;
};

} // namespace Platform
