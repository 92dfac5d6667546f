#pragma once

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineScheduler.h"

#include <cstdint>

namespace Platform {

// A component with an enabled switch and per-frame hooks. Start runs once before
// the first Update, at the start of the update phase of the frame after it was
// first enabled; Update and LateUpdate run every frame in creation order.
class Behaviour : public Component {
public:
    Behaviour() { _isBehaviour = true; }
    ~Behaviour() override;
    bool IsEnabledSelf() const override { return _enabled; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    // Runs the routine's first step now. An inactive object cannot run routines:
    // the call logs a warning and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    bool HasStarted() const { return _started; }

protected:
    virtual void Start() {}
    // The empty hooks take the behaviour off the host's frame lists the first time
    // they run, so behaviours without per-frame work cost nothing. Overrides must
    // not call them.
    virtual void Update() { _hasUpdate = false; }
    virtual void LateUpdate() { _hasLateUpdate = false; }

private:
    friend class BehaviourSchedule;
    friend class SceneObject;
    bool _enabled = true;
    bool _started = false;
    bool _startQueued = false;
    bool _hasUpdate = true;
    bool _hasLateUpdate = true;
    // Places in the frame lists; 32 bits each keep every behaviour 8 bytes smaller.
    static constexpr uint32_t NotListed = UINT32_MAX;
    uint32_t _updateIndex = NotListed;
    uint32_t _lateUpdateIndex = NotListed;
};

} // namespace Platform
