/*
 * Hands voice commands from one thread to another through a ring whose two counters just keep
 * growing; masking picks the slot, so with 8 slots counter 9 lands in slot 1, and tail minus head
 * is the fill level.
 */
#include "platform/audio/AudioCommandQueue.h"

#include <bit>

namespace Platform {

AudioCommandQueue::AudioCommandQueue(size_t capacity) {
    size_t size = std::bit_ceil(capacity < 2 ? size_t{2} : capacity);
    _ring.resize(size);
    _mask = size - 1;
}

bool AudioCommandQueue::Push(const VoiceCommand& command) {
    size_t tail = _tail.load(std::memory_order_relaxed);
    if (tail - _head.load(std::memory_order_acquire) == _ring.size()) {
        return false;
    }
    _ring[tail & _mask] = command;
    // The release store comes after the slot is written, so a Pop that sees the new tail also sees
    // the whole command.
    _tail.store(tail + 1, std::memory_order_release);
    return true;
}

bool AudioCommandQueue::Pop(VoiceCommand& command) {
    size_t head = _head.load(std::memory_order_relaxed);
    if (head == _tail.load(std::memory_order_acquire)) {
        return false;
    }
    command = _ring[head & _mask];
    _head.store(head + 1, std::memory_order_release);
    return true;
}

bool AudioCommandQueue::Empty() const {
    return _head.load(std::memory_order_acquire) == _tail.load(std::memory_order_acquire);
}

} // namespace Platform
