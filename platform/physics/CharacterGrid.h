#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace Platform {

struct PhysicsBody;

// Where the world's upright character capsules stand, in square cells of the ground
// plane, so a character's sweep finds the few others around it without a search of
// the whole broadphase. Cells are hashed into a fixed table: cells that share a bucket
// only cost a few more distance checks. Every entry is kept current with its body.
class CharacterGrid {
public:
    // What a search reads of a character, kept in its bucket so a search reads the
    // bucket's memory in one run rather than every character's record.
    struct Capsule {
        glm::vec3 center{0};
        float radius = 0;
        float halfSegment = 0; // half the length of the capsule's axis, caps excluded
        int id = 0;
    };
    struct Entry {
        PhysicsBody* body = nullptr;
        uint32_t bucket = 0;
        uint32_t slot = 0; // place in the bucket
    };
    static constexpr int None = -1;
    // Sized for characters of about a metre: a sweep looks in two or three cells a side.
    static constexpr float CellSize = 1.5f;

    int Insert(PhysicsBody* body, const glm::vec3& center, float radius, float halfSegment);
    void Move(int id, const glm::vec3& center);
    void Remove(int id);
    const Capsule& At(int id) const {
        const Entry& e = _entries[static_cast<size_t>(id)];
        return _buckets[e.bucket][e.slot];
    }
    size_t Count() const { return _entries.size() - _free.size(); }

    // Calls `visit(capsule)` for every character whose capsule may reach into the box.
    template <typename F> void ForEachNear(const glm::vec3& min, const glm::vec3& max, F&& visit) const {
        float reach = _largestRadius;
        int x0 = CellOf(min.x - reach);
        int x1 = CellOf(max.x + reach);
        int z0 = CellOf(min.z - reach);
        int z1 = CellOf(max.z + reach);
        // A box wider than the table would visit buckets twice; it is only ever a sweep's.
        if (x1 - x0 >= TableSide || z1 - z0 >= TableSide) {
            x1 = x0 + TableSide - 1;
            z1 = z0 + TableSide - 1;
        }
        for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) {
                for (const Capsule& c : _buckets[BucketOf(x, z)]) {
                    visit(c);
                }
            }
        }
    }

private:
    static constexpr int TableSide = 128; // buckets per side of the table, a power of two
    static int CellOf(float v) { return static_cast<int>(std::floor(v / CellSize)); }
    static uint32_t BucketOf(int x, int z) {
        return static_cast<uint32_t>(x & (TableSide - 1)) * TableSide +
               static_cast<uint32_t>(z & (TableSide - 1));
    }
    static uint32_t BucketAt(const glm::vec3& p) { return BucketOf(CellOf(p.x), CellOf(p.z)); }
    void Place(int id, uint32_t bucket, const Capsule& capsule);
    Capsule Unplace(int id);

    std::vector<Entry> _entries;
    std::vector<int> _free;
    std::array<std::vector<Capsule>, TableSide * TableSide> _buckets;
    float _largestRadius = 0;
};

} // namespace Platform
