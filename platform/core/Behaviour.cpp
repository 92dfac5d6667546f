/*
 * Connects a behaviour's switch and routines to the scene host, which does the activating and
 * holds the routine scheduler. Both switching and starting a routine look first at whether the
 * object is active in the hierarchy.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"

namespace Platform {

Behaviour::~Behaviour() {
    // The frame lists hold raw pointers, so the behaviour has to leave them before its memory
    // goes.
    if (auto* host = SceneHost::Current()) {
        host->Routines().StopAll(this);
        host->Untrack(this);
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Stored before the object is checked, so on an inactive or missing object only the flag
    // changes.
    _enabled = enabled;
    SceneObject* o = GetSceneObject();
    if (o == nullptr || !o->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        SceneHost::Get().Activate(this);
    } else {
        SceneHost::Get().Deactivate(this, false);
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    SceneObject* o = GetSceneObject();
    if (o == nullptr || !o->ActiveInHierarchy()) {
        Log::Warning("Routine couldn't be started because the object '" + Name() + "' is inactive.");
        return {};
    }
    return SceneHost::Get().Routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    SceneHost::Get().Routines().Stop(handle);
    handle = {};
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    SceneHost::Get().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    SceneHost::Get().Routines().StopAll(this);
}

} // namespace Platform
