#pragma once

#include <atomic>
#include <cstdint>

namespace Platform {

class Animator;

// Implemented by components beside an animator that place its IK goals. The animator
// calls it each time it has sampled a pose, before the goals are solved.
class IAnimatorIk {
public:
    IAnimatorIk() { _generation.fetch_add(1, std::memory_order_relaxed); }
    IAnimatorIk(const IAnimatorIk&) : IAnimatorIk() {}
    IAnimatorIk& operator=(const IAnimatorIk&) = default;
    virtual ~IAnimatorIk() { _generation.fetch_add(1, std::memory_order_relaxed); }
    virtual void OnAnimatorIk(Animator& animator) = 0;

    // Moves whenever a hook is made or destroyed anywhere. A hook is attached to its object
    // as it is made, so while this stands still an animator's list of hooks beside it holds,
    // and a horde's writes need not look through their objects' components.
    static uint64_t Generation() { return _generation.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<uint64_t> _generation{0};
};

} // namespace Platform
