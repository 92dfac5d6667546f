/*
 * Keeps a two-way link between characters and buckets: an entry knows its bucket and slot, and the
 * capsule in that slot carries the entry's id. Place and Unplace maintain both ends, so inserting,
 * removing and crossing into another bucket go through them. Ids index the entry list and stay the
 * same while capsules move about; a removed id is handed out again, last freed first.
 */
#include "platform/physics/CharacterGrid.h"

#include <algorithm>

namespace Platform {

int CharacterGrid::Insert(PhysicsBody* body, const glm::vec3& center, float radius, float halfSegment) {
    int id;
    if (!_free.empty()) {
        id = _free.back();
        _free.pop_back();
    } else {
        id = static_cast<int>(_entries.size());
        _entries.emplace_back();
    }
    _entries[static_cast<size_t>(id)].body = body;
    // Never shrinks: a search a little wider than needed is only a few more checks.
    _largestRadius = std::max(_largestRadius, radius);
    Place(id, BucketAt(center), Capsule{center, radius, halfSegment, id});
    return id;
}

void CharacterGrid::Move(int id, const glm::vec3& center) {
    Entry& e = _entries[static_cast<size_t>(id)];
    uint32_t bucket = BucketAt(center);
    if (bucket == e.bucket) {
        _buckets[bucket][e.slot].center = center;
        return;
    }
    Capsule c = Unplace(id);
    c.center = center;
    Place(id, bucket, c);
}

void CharacterGrid::Remove(int id) {
    Unplace(id);
    _entries[static_cast<size_t>(id)].body = nullptr;
    _free.push_back(id);
}

void CharacterGrid::Place(int id, uint32_t bucket, const Capsule& capsule) {
    Entry& e = _entries[static_cast<size_t>(id)];
    std::vector<Capsule>& cell = _buckets[bucket];
    e.bucket = bucket;
    e.slot = static_cast<uint32_t>(cell.size());
    cell.push_back(capsule);
}

CharacterGrid::Capsule CharacterGrid::Unplace(int id) {
    Entry& e = _entries[static_cast<size_t>(id)];
    std::vector<Capsule>& cell = _buckets[e.bucket];
    Capsule gone = cell[e.slot];
    // The last capsule fills the gap, so removal takes constant time but reorders the bucket, and
    // the moved capsule's entry must learn its new slot.
    cell[e.slot] = cell.back();
    _entries[static_cast<size_t>(cell[e.slot].id)].slot = e.slot;
    cell.pop_back();
    return gone;
}

} // namespace Platform
