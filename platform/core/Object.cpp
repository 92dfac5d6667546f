#include "platform/core/Object.h"

#include <array>
#include <memory>
#include <vector>

namespace Platform {

namespace {
// Packed to 12 bytes: a horde holds hundreds of thousands of slots, and padding would add a
// third. A slot still sits in one cache line but for the few that straddle two.
struct __attribute__((packed)) Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
static_assert(sizeof(Slot) == 12);

// Slots live in fixed-size chunks that never move. A horde makes hundreds of thousands of
// objects; one growing array would hold up to twice the live slots and, while it regrows,
// the old and the new copy at once, which is where a horde's peak memory lands.
class SlotTable {
public:
    static constexpr uint32_t ChunkBits = 12;
    static constexpr uint32_t ChunkSize = 1u << ChunkBits;

    SlotTable() { Grow(); } // slot 0 is reserved for the empty handle

    uint32_t Size() const { return _size; }
    Slot& operator[](uint32_t index) { return (*_chunks[index >> ChunkBits])[index & (ChunkSize - 1)]; }

    uint32_t Grow() {
        if ((_size & (ChunkSize - 1)) == 0) {
            _chunks.push_back(std::make_unique<std::array<Slot, ChunkSize>>());
        }
        return _size++;
    }

    std::vector<uint32_t> freeList;
    size_t live = 0;

private:
    std::vector<std::unique_ptr<std::array<Slot, ChunkSize>>> _chunks;
    uint32_t _size = 0;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}
} // namespace

Object::Object() {
    auto& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = t.Grow();
    }
    Slot& slot = t[index];
    slot.object = this;
    _handle = {index, slot.generation};
    ++t.live;
}

Object::~Object() {
    auto& t = Table();
    Slot& slot = t[_handle.index];
    slot.object = nullptr;
    ++slot.generation;
    t.freeList.push_back(_handle.index);
    --t.live;
}

Object* Object::Resolve(ObjectHandle handle) {
    auto& t = Table();
    if (handle.index == 0 || handle.index >= t.Size()) {
        return nullptr;
    }
    Slot& slot = t[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

bool Object::IsAlive(ObjectHandle handle) {
    return Resolve(handle) != nullptr;
}

size_t Object::LiveCount() {
    return Table().live;
}

} // namespace Platform
