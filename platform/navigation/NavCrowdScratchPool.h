#pragma once

#include "platform/navigation/NavCrowdScratch.h"

#include <memory>
#include <mutex>
#include <vector>

class dtNavMesh;

namespace Platform {

// The scratch of the threads that work the crowd's ranges. A range borrows one for its
// agents and gives it back when done, so no two ranges running at once share one, and
// the pool holds no more than ever ran at once: one per thread of the job system.
class NavCrowdScratchPool {
public:
    class Lease {
    public:
        Lease(NavCrowdScratchPool& pool, std::unique_ptr<NavCrowdScratch> scratch)
            : _pool(pool), _scratch(std::move(scratch)) {}
        ~Lease() { _pool.GiveBack(std::move(_scratch)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        NavCrowdScratch& operator*() const { return *_scratch; }
        NavCrowdScratch* operator->() const { return _scratch.get(); }

    private:
        NavCrowdScratchPool& _pool;
        std::unique_ptr<NavCrowdScratch> _scratch;
    };

    // Drops every scratch: the next ones query `mesh`. No lease may be out.
    void Reset(const dtNavMesh* mesh);
    // Safe from any thread; makes a new scratch when every one is out.
    Lease Take();

private:
    void GiveBack(std::unique_ptr<NavCrowdScratch> scratch);

    const dtNavMesh* _mesh = nullptr;
    std::mutex _lock;
    std::vector<std::unique_ptr<NavCrowdScratch>> _free;
};

} // namespace Platform
