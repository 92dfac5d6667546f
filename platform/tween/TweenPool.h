#pragma once

#include "platform/tween/TweenSlot.h"

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Platform {

// Slots of tweens in fixed chunks: a slot never moves, so callbacks that start new
// tweens while a frame runs cannot invalidate the slot being advanced. Freed slots
// are reused; every use gets a fresh generation, so old handles never alias.
class TweenPool {
public:
    static constexpr uint32_t ChunkSize = 512;

    TweenPool();
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    uint32_t Allocate();
    // Destroys the driver and callbacks and puts the slot back on the free list.
    void Release(uint32_t index);
    void Reserve(size_t count);

    TweenSlot& Hot(uint32_t index) { return _chunks[index / ChunkSize]->hot[index % ChunkSize]; }
    const TweenSlot& Hot(uint32_t index) const { return _chunks[index / ChunkSize]->hot[index % ChunkSize]; }
    TweenColdSlot& Cold(uint32_t index) { return _chunks[index / ChunkSize]->cold[index % ChunkSize]; }
    bool Contains(uint32_t index) const { return index != 0 && index < _chunks.size() * ChunkSize; }
    size_t Capacity() const { return _chunks.size() * ChunkSize - 1; }

    template <class D, class... A> static TweenDriver* Emplace(TweenSlot& slot, A&&... args) {
        if constexpr (sizeof(D) <= TweenSlot::StorageSize && alignof(D) <= alignof(std::max_align_t)) {
            slot.driverOnHeap = false;
            slot.driver = new (slot.storage) D(std::forward<A>(args)...);
        } else {
            slot.driverOnHeap = true;
            slot.driver = new D(std::forward<A>(args)...);
        }
        return slot.driver;
    }

private:
    struct Chunk {
        TweenSlot hot[ChunkSize];
        TweenColdSlot cold[ChunkSize];
    };
    void AddChunk();

    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::vector<uint32_t> _free;
    static inline uint32_t _nextGeneration = 0;
};

} // namespace Platform
