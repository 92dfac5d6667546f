/*
 * Keeps one authoritative entry per character, plus copies in the sorted array or stray list for
 * searches to read. Inserts, moves and removals update the entry first and then its copy. Once the
 * grid is marked unsorted the copies are left alone, until a sort rebuilds them all from the
 * entries.
 */
#include "platform/physics/CharacterGrid.h"

#include <algorithm>
#include <limits>

namespace Platform {

CharacterGrid::CharacterGrid() : _bucketStart(TableSide * TableSide + 1, 0) {}

int CharacterGrid::Insert(PhysicsBody* body, const glm::vec3& center, float radius, float halfSegment) {
    int id;
    if (!_free.empty()) {
        id = _free.back();
        _free.pop_back();
    } else {
        id = static_cast<int>(_entries.size());
        _entries.emplace_back();
    }
    // Taken only after the entries may have grown, since growth can move them in memory.
    Entry& e = _entries[static_cast<size_t>(id)];
    e.body = body;
    e.center = center;
    e.radius = radius;
    e.halfSegment = halfSegment;
    // Never shrinks: a search a little wider than needed is only a few more checks.
    _largestRadius = std::max(_largestRadius, radius);
    AddStray(id);
    return id;
}

void CharacterGrid::Move(int id, const glm::vec3& center) {
    Entry& e = _entries[static_cast<size_t>(id)];
    e.center = center;
    // Slots and stray places may be out of date here; the coming sort reads the entry's centre.
    if (_unsorted) {
        return;
    }
    if (e.stray >= 0) {
        _strays[static_cast<size_t>(e.stray)].center = center;
        return;
    }
    // Measured from the sorted place, so small steps add up: sorted at x = 2, a capsule at 2.2
    // stays, at 2.3 it strays.
    float drift = std::max(std::abs(center.x - e.sortedAt.x), std::abs(center.z - e.sortedAt.z));
    // Written so that a centre of NaNs strays too.
    if (!(drift <= DriftLimit)) {
        Vacate(_sorted[e.slot]);
        AddStray(id);
        return;
    }
    _sorted[e.slot].center = center;
    _drift = std::max(_drift, drift);
}

void CharacterGrid::Remove(int id) {
    Entry& e = _entries[static_cast<size_t>(id)];
    if (!_unsorted) {
        // Blanked, not erased, so the places other entries hold stay valid; a blanked stray still
        // counts towards the limit until the next sort.
        Vacate(e.stray >= 0 ? _strays[static_cast<size_t>(e.stray)] : _sorted[e.slot]);
    }
    e.body = nullptr;
    e.stray = -1;
    _free.push_back(id);
}

void CharacterGrid::AddStray(int id) {
    Entry& e = _entries[static_cast<size_t>(id)];
    e.stray = -1;
    if (_unsorted || _strays.size() >= StrayLimit) {
        _unsorted = true; // the next search sorts everyone, this one included
        return;
    }
    e.stray = static_cast<int>(_strays.size());
    _strays.push_back(Capsule{e.center, e.radius, e.halfSegment, id});
}

void CharacterGrid::Vacate(Capsule& c) {
    // No test of reach holds for a centre of NaNs.
    c.center = glm::vec3(std::numeric_limits<float>::quiet_NaN());
    c.id = None;
}

void CharacterGrid::Resort() {
    // Counted first, then placed: each bucket's capsules lie together, in bucket order.
    std::fill(_bucketStart.begin(), _bucketStart.end(), 0u);
    for (const Entry& e : _entries) {
        if (e.body != nullptr) {
            // Counting one place up makes the running sum yield starts: counts 2, 0, 3 become 0,
            // 2, 2, 5.
            ++_bucketStart[BucketAt(e.center) + 1];
        }
    }
    for (size_t b = 1; b < _bucketStart.size(); ++b) {
        _bucketStart[b] += _bucketStart[b - 1];
    }
    _sorted.resize(_bucketStart.back());
    // Placing advances these cursors, so the starts themselves stay intact for searches.
    _fill.assign(_bucketStart.begin(), _bucketStart.end() - 1);
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.body == nullptr) {
            continue;
        }
        e.slot = _fill[BucketAt(e.center)]++;
        e.sortedAt = e.center;
        e.stray = -1;
        _sorted[e.slot] = Capsule{e.center, e.radius, e.halfSegment, static_cast<int>(i)};
    }
    _strays.clear();
    _drift = 0;
    _unsorted = false;
}

} // namespace Platform
