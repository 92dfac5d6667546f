#include "platform/navigation/NavCrowdScratchPool.h"

namespace Platform {

void NavCrowdScratchPool::Reset(const dtNavMesh* mesh) {
    std::lock_guard<std::mutex> guard(_lock);
    _free.clear();
    _mesh = mesh;
}

NavCrowdScratchPool::Lease NavCrowdScratchPool::Take() {
    std::unique_lock<std::mutex> guard(_lock);
    if (_free.empty()) {
        guard.unlock();
        return Lease(*this, std::make_unique<NavCrowdScratch>(*_mesh));
    }
    std::unique_ptr<NavCrowdScratch> scratch = std::move(_free.back());
    _free.pop_back();
    return Lease(*this, std::move(scratch));
}

void NavCrowdScratchPool::GiveBack(std::unique_ptr<NavCrowdScratch> scratch) {
    if (scratch == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> guard(_lock);
    _free.push_back(std::move(scratch));
}

} // namespace Platform
