/*
 * Lends scratches by a bit mask: Take claims a set bit without the lock, or makes a scratch under
 * it, and the lease's end sets the bit.
 */
#include "platform/navigation/NavCrowdScratchPool.h"

#include <bit>

namespace Platform {

void NavCrowdScratchPool::Reset(const dtNavMesh* mesh) {
    std::lock_guard<std::mutex> guard(_lock);
    for (std::unique_ptr<NavCrowdScratch>& scratch : _kept) {
        scratch.reset();
    }
    _free.store(0);
    _made = 0;
    _mesh = mesh;
}

NavCrowdScratchPool::Lease NavCrowdScratchPool::Take() {
    uint64_t free = _free.load(std::memory_order_acquire);
    while (free != 0) {
        int index = std::countr_zero(free);
        // A failed exchange reloads `free`, so the next try sees the current mask; 0b0110 lends
        // index 1 and leaves 0b0100.
        if (_free.compare_exchange_weak(free, free & ~(uint64_t{1} << index), std::memory_order_acquire)) {
            return Lease(*this, index);
        }
    }
    std::lock_guard<std::mutex> guard(_lock);
    if (_made == MaxKept) {
        return Lease(*this, NotKept, std::make_unique<NavCrowdScratch>(*_mesh));
    }
    int index = _made;
    _kept[static_cast<size_t>(index)] = std::make_unique<NavCrowdScratch>(*_mesh);
    // Counted only once built: if construction throws, the next caller reuses this index.
    ++_made;
    return Lease(*this, index);
}

void NavCrowdScratchPool::GiveBack(int index) {
    if (index != NotKept) {
        _free.fetch_or(uint64_t{1} << index, std::memory_order_release);
    }
}

} // namespace Platform
