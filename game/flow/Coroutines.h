#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineScheduler.h"

// Runs routines on a scene object of its own that survives scene loads, so a routine can
// outlive whatever asked for it. The runner is made on first use.
class Coroutines : public Platform::Behaviour {
public:
    static constexpr const char* ObjectName = "[COROUTINE MANAGER]";

    static Platform::RoutineHandle StartRoutine(Platform::Routine routine);
    static void StopRoutine(const Platform::RoutineHandle& handle);

    // The live runner, without making one.
    static Coroutines* Existing() { return m_instance.Get(); }

private:
    static Coroutines* instance();

    static inline Platform::Ref<Coroutines> m_instance;
};
