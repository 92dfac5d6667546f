#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform {

class Transform;

// The ordered children of one transform. Most transforms of a rig have none or one, so
// a single child is kept in place of the pointer to the array and costs no allocation;
// the whole list is 16 bytes where a vector was 24 plus its block.
class TransformChildren {
public:
    TransformChildren() = default;
    ~TransformChildren();
    TransformChildren(const TransformChildren&) = delete;
    TransformChildren& operator=(const TransformChildren&) = delete;

    std::span<Transform* const> View() const { return {Data(), _size}; }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    Transform* operator[](size_t i) const { return Data()[i]; }
    Transform* const* begin() const { return Data(); }
    Transform* const* end() const { return Data() + _size; }

    void push_back(Transform* child);
    // Inserts at `index` (at most the size).
    void Insert(size_t index, Transform* child);
    // Removes `child` if present, keeping the order of the others.
    void Remove(Transform* child);
    // The index of `child`, or the size when absent.
    size_t IndexOf(const Transform* child) const;
    void clear();

private:
    Transform* const* Data() const { return _capacity <= 1 ? &_one : _many; }
    Transform** Data() { return _capacity <= 1 ? &_one : _many; }
    void Grow();

    union {
        Transform* _one = nullptr; // while the capacity is 1
        Transform** _many;
    };
    uint32_t _size = 0;
    uint32_t _capacity = 1;
};

} // namespace Platform
