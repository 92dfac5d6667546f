#include "platform/core/Object.h"

#include <vector>

namespace Platform {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 is reserved for the empty handle
    std::vector<uint32_t> freeList;
    size_t live = 0;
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
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    _handle = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    auto& t = Table();
    auto& slot = t.slots[_handle.index];
    slot.object = nullptr;
    ++slot.generation;
    t.freeList.push_back(_handle.index);
    --t.live;
}

Object* Object::Resolve(ObjectHandle handle) {
    auto& t = Table();
    if (handle.index == 0 || handle.index >= t.slots.size()) {
        return nullptr;
    }
    auto& slot = t.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

bool Object::IsAlive(ObjectHandle handle) {
    return Resolve(handle) != nullptr;
}

size_t Object::LiveCount() {
    return Table().live;
}

} // namespace Platform
