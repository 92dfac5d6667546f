#pragma once

#include "platform/physics/SweepSolid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace Platform {

struct PhysicsBody;

// Where the world's upright character capsules stand, in square cells of the ground
// plane, so a character's sweep finds the few others around it without a search of
// the whole broadphase. Cells are hashed into a fixed table: cells that share a bucket
// only cost a few more distance checks.
//
// The capsules are sorted by bucket into one array, which a search reads in a few short
// runs: a horde's grid stays in the processor's cache, where a table of separate lists
// would cost a miss per bucket. A move writes the new centre in place and leaves the
// capsule where it was sorted; searches look wider by the farthest any capsule strayed.
// One that strays past `DriftLimit`, or joins, goes to a short list every search reads
// too, and once that list is full the next search sorts them all again: for a horde
// walking a few centimetres a frame, every few frames, and a burst of knock-backs or
// arrivals costs one sort per `StrayLimit` of them.
class CharacterGrid {
public:
    struct Capsule {
        glm::vec3 center{0}; // followed by the radius: sweeps load the two together
        float radius = 0;
        float halfSegment = 0; // half the length of the capsule's axis, caps excluded
        int id = 0;
    };
    static constexpr int None = -1;
    // Sized for characters of about a metre: a sweep reads three or four rows of cells.
    static constexpr float CellSize = 1.0f;
    static constexpr float DriftLimit = 0.25f;
    static constexpr size_t StrayLimit = 16;

    CharacterGrid();
    int Insert(PhysicsBody* body, const glm::vec3& center, float radius, float halfSegment);
    void Move(int id, const glm::vec3& center);
    void Remove(int id);
    Capsule At(int id) const {
        const Entry& e = _entries[static_cast<size_t>(id)];
        return Capsule{e.center, e.radius, e.halfSegment, id};
    }
    size_t Count() const { return _entries.size() - _free.size(); }

    // Searches need the capsules sorted; this sorts them when a move or a change asks for it.
    void Sort() {
        if (_unsorted) {
            Resort();
        }
    }
    // The most capsules one search can hand out, in all its runs together: every bucket
    // is read at most once, and the strays once.
    size_t MostVisited() const { return _sorted.size() + _strays.size(); }
    // Calls `visit(first, last)` for runs of capsules that hold every character whose
    // capsule may reach into the box; the grid must be sorted. Buckets next to each
    // other along z lie next to each other in memory, so a search is a run per row.
    template <typename F> void ForEachRun(const glm::vec3& min, const glm::vec3& max, F&& visit) const {
        float reach = _largestRadius + _drift;
        SweepSolidMath::CellSpan cells = SweepSolidMath::CellSpanOf(
            min.x - reach, min.z - reach, max.x + reach, max.z + reach, 1 / CellSize, Limit / CellSize);
        int x0 = cells.x0;
        int x1 = cells.x1;
        int z0 = cells.z0;
        int z1 = cells.z1;
        // A box wider than the table would visit buckets twice; it is only ever a sweep's.
        if (x1 - x0 >= TableSide || z1 - z0 >= TableSide) {
            x1 = x0 + TableSide - 1;
            z1 = z0 + TableSide - 1;
        }
        const Capsule* sorted = _sorted.data();
        for (int x = x0; x <= x1; ++x) {
            // A row that wraps round the table's edge is two runs.
            for (int z = z0; z <= z1;) {
                int end = std::min(z1, z + (TableSide - 1 - (z & (TableSide - 1))));
                uint32_t first = BucketOf(x, z);
                uint32_t last = first + static_cast<uint32_t>(end - z);
                visit(sorted + _bucketStart[first], sorted + _bucketStart[last + 1]);
                z = end + 1;
            }
        }
        if (!_strays.empty()) {
            visit(_strays.data(), _strays.data() + _strays.size());
        }
    }

private:
    struct Entry {
        PhysicsBody* body = nullptr; // null while the id is free
        glm::vec3 center{0};
        float radius = 0;
        float halfSegment = 0;
        glm::vec3 sortedAt{0}; // its centre when last sorted, which picked its bucket
        uint32_t slot = 0;     // its place in _sorted
        int stray = -1;        // its place in _strays, if there
    };
    static constexpr int TableSide = 128; // buckets per side of the table, a power of two
    // Far beyond any arena; keeps the cell's number an int whatever the coordinate.
    static constexpr float Limit = 1e6f;
    static int CellOf(float v) { return SweepSolidMath::CellOf(v, 1 / CellSize, Limit / CellSize); }
    static uint32_t BucketOf(int x, int z) {
        return static_cast<uint32_t>(x & (TableSide - 1)) * TableSide +
               static_cast<uint32_t>(z & (TableSide - 1));
    }
    static uint32_t BucketAt(const glm::vec3& p) { return BucketOf(CellOf(p.x), CellOf(p.z)); }
    void Resort();
    void AddStray(int id);
    // A place it left, which no search may find again.
    static void Vacate(Capsule& c);

    std::vector<Entry> _entries;
    std::vector<int> _free;
    std::vector<uint32_t> _bucketStart; // where each bucket's run in _sorted begins; one more at the end
    std::vector<uint32_t> _fill;        // scratch of Resort
    std::vector<Capsule> _sorted;
    std::vector<Capsule> _strays; // joined or strayed far since the last sort
    float _largestRadius = 0;
    float _drift = 0; // the farthest any centre is from where it was sorted, along x or z
    bool _unsorted = true;
};

} // namespace Platform
