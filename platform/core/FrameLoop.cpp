/*
 * Runs a frame as one fixed sequence of calls on collaborators it references but does not own.
 * Time moves first, simulation follows and presentation comes last, with requested destroys
 * carried out twice in between.
 */
#include "platform/core/FrameLoop.h"

#include "platform/core/BehaviourSchedule.h"
#include "platform/core/PhaseHooks.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/routines/RoutineScheduler.h"

#include <utility>

namespace Platform {

FrameLoop::FrameLoop(PhaseHooks& hooks, BehaviourSchedule& behaviours, RoutineScheduler& routines,
                     SceneLoader& loader, std::function<void()> runDestroys)
    : _hooks(hooks), _behaviours(behaviours), _routines(routines), _loader(loader),
      _runDestroys(std::move(runDestroys)) {}

void FrameLoop::Run(double unscaledDelta) {
    _inFrame = true;
    Time::Advance(unscaledDelta);
    // Handed over before the first hook, so routines work with this frame's time, not the last
    // one's.
    _routines.SetClock(Time::TimeSinceStart(), Time::UnscaledTime(), Time::FrameCount());
    _hooks.Run(FramePhase::Input);
    _hooks.Run(FramePhase::Physics);
    _behaviours.RunStarts();
    _behaviours.RunUpdates();
    _routines.Tick();
    _hooks.Run(FramePhase::Animation);
    _behaviours.RunLateUpdates();
    _hooks.Run(FramePhase::Tweens);
    // Comes ahead of the end-of-frame hooks, so they run after this frame's requested destroys.
    _runDestroys();
    _hooks.Run(FramePhase::EndOfFrame);
    _loader.RunPendingLoads();
    _runDestroys(); // what the scene swap and its hooks destroyed
    _behaviours.Compact();
    _hooks.Run(FramePhase::Render);
    _hooks.Run(FramePhase::Audio);
    _inFrame = false;
}

} // namespace Platform
