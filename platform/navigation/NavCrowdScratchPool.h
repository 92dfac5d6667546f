#pragma once

#include "platform/navigation/NavCrowdScratch.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class dtNavMesh;

namespace Platform {

// The scratch of the threads that work the crowd's ranges. A range borrows one for its
// agents and gives it back when done, so no two ranges running at once share one, and
// the pool holds no more than ever ran at once: one per thread of the job system.
// Borrowing takes no lock once every thread has its scratch: a frame borrows hundreds.
class NavCrowdScratchPool {
public:
    // Scratches kept for reuse; a range that finds them all lent (more threads at once
    // than any job system has) works with one of its own.
    static constexpr int MaxKept = 64;

    class Lease {
    public:
        Lease(NavCrowdScratchPool& pool, int index, std::unique_ptr<NavCrowdScratch> own = nullptr)
            : _pool(pool), _index(index), _own(std::move(own)) {}
        ~Lease() { _pool.GiveBack(_index); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        NavCrowdScratch& operator*() const {
            return _own ? *_own : *_pool._kept[static_cast<size_t>(_index)];
        }

    private:
        NavCrowdScratchPool& _pool;
        int _index; // among the kept ones, or NotKept
        std::unique_ptr<NavCrowdScratch> _own;
    };

    // Drops every scratch: the next ones query `mesh`. No lease may be out.
    void Reset(const dtNavMesh* mesh);
    // Safe from any thread; makes a new scratch when every one is lent.
    Lease Take();

private:
    static constexpr int NotKept = -1;
    void GiveBack(int index);

    const dtNavMesh* _mesh = nullptr;
    std::array<std::unique_ptr<NavCrowdScratch>, MaxKept> _kept;
    // Bit i: scratch i is made and not lent. A scratch is made under the lock, lent to
    // its maker, and shows here once given back.
    std::atomic<uint64_t> _free{0};
    std::mutex _lock;
    int _made = 0; // under the lock
};

} // namespace Platform
