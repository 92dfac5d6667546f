#pragma once

#include "platform/core/Object.h"

#include <cstddef>
#include <vector>

namespace Platform {

class Behaviour;

// The behaviours' per-frame hooks: pending Starts, then Update and LateUpdate in
// creation order. A behaviour whose Update or LateUpdate is the empty default leaves
// that list the first time it runs. A behaviour made during a pass is first called in
// the next frame.
class BehaviourSchedule {
public:
    // Holes left by removed behaviours are closed once there are this many of them...
    static constexpr size_t CompactAfterRemovals = 256;
    // ...or once they are this share (1 in N) of the entries, so small lists stay tight.
    static constexpr size_t CompactAtOneHoleIn = 4;

    BehaviourSchedule() = default;
    BehaviourSchedule(const BehaviourSchedule&) = delete;
    BehaviourSchedule& operator=(const BehaviourSchedule&) = delete;

    // Lists a behaviour on its first awakening; a listed one stays where it is.
    void Track(Behaviour* b);
    // Takes a behaviour off both lists at once (it is being freed); the lists keep
    // their order.
    void Untrack(Behaviour* b);
    // Queues the behaviour's Start for the next update phase, once.
    void QueueStart(Behaviour* b);

    void RunStarts();
    void RunUpdates() { Run(false); }
    void RunLateUpdates() { Run(true); }
    // Closes the holes when the limits above say so; never during a pass.
    void Compact();
    void Clear();

private:
    void Run(bool late);

    std::vector<Behaviour*> _updates; // creation order; null where removed
    std::vector<Behaviour*> _lateUpdates;
    std::vector<ObjectHandle> _pendingStart;
    size_t _removed = 0;
};

} // namespace Platform
