/*
 * Constructs frame data in place inside fixed blocks and recycles the slots through a min-heap of
 * addresses. The handle's deleter leads back to Free, so a pool must outlive its handles.
 */
#include "platform/animation/AnimatorFramePool.h"

#include <algorithm>
#include <functional>
#include <new>

namespace Platform {

AnimatorFramePool& AnimatorFramePool::Shared() {
    // Never destroyed: animators held by static objects may outlive any other static.
    static AnimatorFramePool* pool = new AnimatorFramePool();
    return *pool;
}

void AnimatorFramePool::Release::operator()(AnimatorFrameData* data) const {
    if (pool != nullptr) {
        pool->Free(data);
    }
}

AnimatorFramePool::Handle AnimatorFramePool::Take(Animator* owner) {
    Slot* slot = nullptr;
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (!_free.empty()) {
            std::pop_heap(_free.begin(), _free.end(), std::greater<>());
            slot = _free.back();
            _free.pop_back();
        } else {
            // _usedInLast starts at BlockSlots, so the first Take allocates a block. Growing
            // _blocks moves only the owning pointers, never the slots.
            if (_usedInLast == BlockSlots) {
                _blocks.push_back(std::make_unique<Slot[]>(BlockSlots));
                _usedInLast = 0;
            }
            slot = &_blocks.back()[_usedInLast++];
        }
    }
    auto* data = new (slot->bytes) AnimatorFrameData();
    data->owner = owner;
    return Handle(data, Release{this});
}

void AnimatorFramePool::Free(AnimatorFrameData* data) {
    if (data == nullptr) {
        return;
    }
    // Destroyed before the slot is listed as free, otherwise another thread could build new data
    // over a live object.
    data->~AnimatorFrameData();
    std::lock_guard<std::mutex> guard(_lock);
    _free.push_back(reinterpret_cast<Slot*>(data));
    std::push_heap(_free.begin(), _free.end(), std::greater<>());
}

} // namespace Platform
