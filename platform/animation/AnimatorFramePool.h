#pragma once

#include "platform/animation/AnimatorFrameData.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform {

// Hands out the animators' frame data from blocks of many, so animators made one after
// another (a horde spawned in a loop) get neighbouring slots and the animation phase
// reads them as one run of memory. Freed slots are handed out again first, lowest
// address first: a horde made again after one was cleared away (in whatever order) still
// lies in the order it is made.
class AnimatorFramePool {
public:
    static constexpr size_t BlockSlots = 256;

    struct Release {
        AnimatorFramePool* pool = nullptr;
        void operator()(AnimatorFrameData* data) const;
    };
    using Handle = std::unique_ptr<AnimatorFrameData, Release>;

    // The pool every animator takes from.
    static AnimatorFramePool& Shared();

    AnimatorFramePool() = default;
    AnimatorFramePool(const AnimatorFramePool&) = delete;
    AnimatorFramePool& operator=(const AnimatorFramePool&) = delete;

    // Thread safe: content may be loaded away from the main thread. The data stays where
    // it is until the handle goes.
    Handle Take(Animator* owner);

private:
    struct Slot {
        alignas(AnimatorFrameData) unsigned char bytes[sizeof(AnimatorFrameData)];
    };
    void Free(AnimatorFrameData* data);

    std::mutex _lock;
    std::vector<std::unique_ptr<Slot[]>> _blocks;
    std::vector<Slot*> _free; // a heap, lowest address on top
    size_t _usedInLast = BlockSlots;
};

} // namespace Platform
