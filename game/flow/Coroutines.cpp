/*
 * Keeps one runner on its own scene object and forwards routines to it. The runner is held by a
 * Ref, so if its object is destroyed the next start makes a new one.
 */
#include "game/flow/Coroutines.h"

#include "platform/core/SceneObject.h"

Coroutines* Coroutines::instance() {
    if (Coroutines* live = m_instance.Get()) {
        return live;
    }
    Platform::SceneObject* object = Platform::SceneObject::Create(ObjectName);
    m_instance = object->AddComponent<Coroutines>();
    Platform::SceneObject::DontDestroyOnLoad(object);
    return m_instance.Get();
}

Platform::RoutineHandle Coroutines::StartRoutine(Platform::Routine routine) {
    // The qualified name reaches the base class's member; a plain StartRoutine would find this
    // static function again and recurse without end.
    return instance()->Platform::Behaviour::StartRoutine(std::move(routine));
}

void Coroutines::StopRoutine(const Platform::RoutineHandle& handle) {
    // Stopping never makes a runner: without one there is nothing to stop.
    if (Coroutines* live = m_instance.Get()) {
        live->Platform::Behaviour::StopRoutine(handle);
    }
}
