#pragma once

#include <atomic>
#include <cstdint>

namespace Platform {

class Animator;

// Implemented by components beside an animator that place its IK goals. The animator
// calls it each time it has sampled a pose, before the goals are solved.
class IAnimatorIk {
public:
    IAnimatorIk() { _made.fetch_add(1, std::memory_order_relaxed); }
    IAnimatorIk(const IAnimatorIk&) : IAnimatorIk() {}
    IAnimatorIk& operator=(const IAnimatorIk&) = default;
    virtual ~IAnimatorIk() = default;
    virtual void OnAnimatorIk(Animator& animator) = 0;

    // Hooks made so far: an animator holding its pose looks for new ones beside it only
    // when this moves.
    static uint64_t Made() { return _made.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<uint64_t> _made{0};
};

} // namespace Platform
