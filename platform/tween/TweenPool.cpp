#include "platform/tween/TweenPool.h"

namespace Platform {

TweenPool::TweenPool() {
    AddChunk();
}

TweenPool::~TweenPool() {
    for (uint32_t i = 1; i < _chunks.size() * ChunkSize; ++i) {
        TweenSlot& s = Hot(i);
        if (s.state != TweenState::Free) {
            Release(i);
        }
    }
}

void TweenPool::AddChunk() {
    uint32_t base = static_cast<uint32_t>(_chunks.size() * ChunkSize);
    _chunks.push_back(std::make_unique<Chunk>());
    _free.reserve(_free.size() + ChunkSize);
    // Hand out low indices first so a frame walks memory in order.
    for (uint32_t i = ChunkSize; i-- > 0;) {
        if (base + i != 0) { // index 0 stays unused: it is the empty handle
            _free.push_back(base + i);
        }
    }
}

void TweenPool::Reserve(size_t count) {
    while (Capacity() < count) {
        AddChunk();
    }
}

uint32_t TweenPool::Allocate() {
    if (_free.empty()) {
        AddChunk();
    }
    uint32_t index = _free.back();
    _free.pop_back();
    TweenSlot& s = Hot(index);
    s = TweenSlot{};
    if (++_nextGeneration == 0) {
        ++_nextGeneration;
    }
    s.generation = _nextGeneration;
    s.state = TweenState::Active;
    return index;
}

void TweenPool::Release(uint32_t index) {
    TweenSlot& s = Hot(index);
    TweenDriver* driver = s.driver;
    bool onHeap = s.driverOnHeap;
    s.driver = nullptr;
    s.state = TweenState::Free;
    if (driver != nullptr) {
        if (onHeap) {
            delete driver;
        } else {
            driver->~TweenDriver();
        }
    }
    // Callbacks may own captures whose destructors run user code; take them out first.
    TweenColdSlot old = std::move(Cold(index));
    Cold(index) = TweenColdSlot{};
    _free.push_back(index);
}

} // namespace Platform
