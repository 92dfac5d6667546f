#pragma once

#include "platform/jobs/JobSystem.h"
#include "platform/physics/SyncSlot.h"

#include <LinearMath/btVector3.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class LayeredBroadphase;
class Transform;

// What a sync of the world's bodies to their transforms leaves for the world to do on its
// own thread, in the order of the bodies, once the rest is done: that part touches
// Bullet's shared structures (the broadphase trees and the pair cache, a rebuild, the
// character grid), while reading a pose and placing a body's Bullet object and its box in
// its leaf touch that body alone. A horde's bodies are planned side by side; since the
// serial work comes out in the order a single pass would have done it, the world ends
// up the same, boxes, pairs and contacts, on any number of workers.
struct SyncWork {
    enum : uint8_t {
        Rebuild = 1,   // its object's scale moved: the shape is built again, nothing else
        BulletBox = 2, // Bullet boxes it (other shapes, simulated bodies)
        Box = 4,       // its box, `boxMin`..`boxMax`, left its broadphase leaf
        Character = 8, // the character grid follows it
    };
    uint32_t slot = 0;
    uint8_t what = 0;
    btVector3 boxMin{0, 0, 0};
    btVector3 boxMax{0, 0, 0};
};

class SyncPass {
public:
    // Bodies per range of the shared plan, and fewer than this are planned on the calling
    // thread: a hand-off to four workers costs 5 to 10 microseconds, what planning a few
    // hundred bodies costs.
    static constexpr size_t Grain = 512;

    struct Settings {
        bool triggers = true; // sweeps leave the triggers for later
        uint64_t step = 0;    // the coming step, stamped on what moves
        size_t shareFrom = 0; // bodies from which PlanAll shares them over the job system
    };

    // Plans every object of `slots`: bodies that did not move are put to rest, moved ones
    // are placed and their serial work is listed. Shared over the job system from
    // `shareFrom` bodies on, and never for one range of them.
    void PlanAll(std::vector<SyncSlot>& slots, LayeredBroadphase& broadphase, const Settings& settings);
    // The same for the one object of `leader`, on the calling thread.
    void PlanObject(std::vector<SyncSlot>& slots, size_t leader, LayeredBroadphase& broadphase,
                    const Settings& settings);

    // Asks `needs(slot)` for each of `count` bodies whether it must be rebuilt before it
    // is synced, side by side from `shareFrom` bodies on; returns whether any must.
    // `needs` only reads.
    template <typename F> bool MarkRebuilds(size_t count, size_t shareFrom, F&& needs) {
        _rebuild.assign(count, 0);
        auto mark = [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                _rebuild[i] = needs(i) ? 1 : 0;
            }
        };
        if (count < shareFrom) {
            mark(0, count);
        } else {
            JobSystem::Run(count, Grain, mark);
        }
        return std::find(_rebuild.begin(), _rebuild.end(), 1) != _rebuild.end();
    }
    bool MustRebuild(size_t slot) const { return _rebuild[slot] != 0; }

    // The serial work of the last plan, in the order of the bodies' leaders.
    template <typename F> void ForEachWork(F&& apply) const {
        for (const Range& r : _ranges) {
            for (const SyncWork& w : r.work) {
                apply(w);
            }
        }
    }
    // Whether a body that character sweeps may hit moved (not counting rebuilt ones).
    bool SolidsMoved() const;

private:
    struct Range {
        std::vector<SyncWork> work;
        bool solidsMoved = false;
    };
    void PlanRange(std::vector<SyncSlot>& slots, size_t begin, size_t end, LayeredBroadphase& broadphase,
                   const Settings& settings, Range& out);
    static void Plan(std::vector<SyncSlot>& slots, size_t leader, LayeredBroadphase& broadphase,
                     const Settings& settings, Range& out);
    void RefreshParents();

    std::vector<Range> _ranges;
    // Per slot, its transform's parent, read side by side (leaders only).
    std::vector<const Transform*> _parents;
    std::vector<uint8_t> _rebuild; // per slot, as of the last MarkRebuilds
};

} // namespace Platform
