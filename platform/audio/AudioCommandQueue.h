#pragma once

#include "platform/audio/VoiceCommand.h"

#include <atomic>
#include <cstddef>
#include <vector>

namespace Platform {

// Single-producer, single-consumer ring of voice commands. The game thread pushes,
// the audio callback pops; neither side ever blocks or allocates after construction.
class AudioCommandQueue {
public:
    // Capacity is rounded up to a power of two.
    explicit AudioCommandQueue(size_t capacity = 4096);

    // False when the ring is full; the caller decides how to get the command through.
    bool Push(const VoiceCommand& command);
    bool Pop(VoiceCommand& command);
    bool Empty() const;

private:
    std::vector<VoiceCommand> _ring;
    size_t _mask;
    alignas(64) std::atomic<size_t> _head{0}; // next slot to read
    alignas(64) std::atomic<size_t> _tail{0}; // next slot to write
};

} // namespace Platform
