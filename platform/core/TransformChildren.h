#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform {

class Transform;

// The ordered children of one transform, in one word. Most transforms of a rig have none
// or one, so a single child is kept in place and costs no allocation; more move to an
// array on the heap that leads with its size and room, which the word then points at
// with its low bit set (a transform's address is even).
class TransformChildren {
public:
    TransformChildren() = default;
    ~TransformChildren() { clear(); }
    TransformChildren(const TransformChildren&) = delete;
    TransformChildren& operator=(const TransformChildren&) = delete;

    std::span<Transform* const> View() const { return {Data(), size()}; }
    size_t size() const { return IsBlock() ? TheBlock()->size : (_word != nullptr ? 1 : 0); }
    bool empty() const { return size() == 0; }
    Transform* operator[](size_t i) const { return Data()[i]; }
    Transform* const* begin() const { return Data(); }
    Transform* const* end() const { return Data() + size(); }

    void push_back(Transform* child);
    // Inserts at `index` (at most the size).
    void Insert(size_t index, Transform* child);
    // Removes `child` if present, keeping the order of the others.
    void Remove(Transform* child);
    // The index of `child`, or the size when absent.
    size_t IndexOf(const Transform* child) const;
    void clear();

private:
    struct Block {
        uint32_t size;
        uint32_t room;
        Transform** Items() { return reinterpret_cast<Transform**>(this + 1); }
    };
    static constexpr uintptr_t BlockBit = 1;

    uintptr_t Bits() const { return reinterpret_cast<uintptr_t>(_word); }
    bool IsBlock() const { return (Bits() & BlockBit) != 0; }
    Block* TheBlock() const { return reinterpret_cast<Block*>(Bits() & ~BlockBit); }
    Transform* const* Data() const { return IsBlock() ? TheBlock()->Items() : &_word; }
    Transform** Data() { return IsBlock() ? TheBlock()->Items() : &_word; }
    void Grow();

    // The one child, or the tagged address of the array (never read as a transform then).
    Transform* _word = nullptr;
};
static_assert(sizeof(TransformChildren) == sizeof(void*));

} // namespace Platform
