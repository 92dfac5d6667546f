/*
 * Edits the child list through Data(), which gives the word's own address or the heap items, so
 * searching works alike on both forms. Insert moves the list to a block at the second child.
 * Remove never moves a block back, even when it empties it; clear does, and frees it.
 */
#include "platform/core/TransformChildren.h"

#include <algorithm>
#include <new>

namespace Platform {

void TransformChildren::Grow() {
    // Rooms of 3, 7, 15, ... fill the allocator's 32, 64, 128, ... byte sizes with the
    // header, and doubling keeps a pool holding thousands of objects at amortized
    // constant appends.
    size_t count = size();
    uint32_t room = IsBlock() ? TheBlock()->room * 2 + 1 : 3;
    auto* grown = static_cast<Block*>(::operator new(sizeof(Block) + room * sizeof(Transform*)));
    grown->size = static_cast<uint32_t>(count);
    grown->room = room;
    std::copy(Data(), Data() + count, grown->Items());
    if (IsBlock()) {
        ::operator delete(TheBlock());
    }
    // Replaced last, since the count, the copy and the delete above all read the old word.
    _word = reinterpret_cast<Transform*>(reinterpret_cast<uintptr_t>(grown) | BlockBit);
}

void TransformChildren::push_back(Transform* child) {
    Insert(size(), child);
}

void TransformChildren::Insert(size_t index, Transform* child) {
    if (_word == nullptr) {
        _word = child;
        return;
    }
    size_t count = size();
    if (!IsBlock() || count == TheBlock()->room) {
        Grow();
    }
    // Taken after Grow, which changes where the items live.
    Transform** data = Data();
    // Last item first, as the ranges overlap: inserting at 1 of 3 moves 2 to 3, then 1 to 2.
    std::copy_backward(data + index, data + count, data + count + 1);
    data[index] = child;
    ++TheBlock()->size;
}

void TransformChildren::Remove(Transform* child) {
    size_t index = IndexOf(child);
    size_t count = size();
    if (index == count) {
        return;
    }
    if (!IsBlock()) {
        _word = nullptr;
        return;
    }
    Transform** data = Data();
    std::copy(data + index + 1, data + count, data + index);
    --TheBlock()->size;
}

size_t TransformChildren::IndexOf(const Transform* child) const {
    return static_cast<size_t>(std::find(begin(), end(), child) - begin());
}

void TransformChildren::clear() {
    if (IsBlock()) {
        ::operator delete(TheBlock());
    }
    _word = nullptr;
}

} // namespace Platform
