#include "platform/core/TransformChildren.h"

#include <algorithm>

namespace Platform {

TransformChildren::~TransformChildren() {
    if (_capacity > 1) {
        delete[] _many;
    }
}

void TransformChildren::Grow() {
    // Doubling keeps a pool holding thousands of objects at amortized constant appends.
    uint32_t capacity = _capacity * 2;
    auto* grown = new Transform*[capacity];
    std::copy(Data(), Data() + _size, grown);
    if (_capacity > 1) {
        delete[] _many;
    }
    _many = grown;
    _capacity = capacity;
}

void TransformChildren::push_back(Transform* child) {
    Insert(_size, child);
}

void TransformChildren::Insert(size_t index, Transform* child) {
    if (_size == _capacity) {
        Grow();
    }
    Transform** data = Data();
    std::copy_backward(data + index, data + _size, data + _size + 1);
    data[index] = child;
    ++_size;
}

void TransformChildren::Remove(Transform* child) {
    size_t index = IndexOf(child);
    if (index == _size) {
        return;
    }
    Transform** data = Data();
    std::copy(data + index + 1, data + _size, data + index);
    --_size;
}

size_t TransformChildren::IndexOf(const Transform* child) const {
    return static_cast<size_t>(std::find(begin(), end(), child) - begin());
}

void TransformChildren::clear() {
    if (_capacity > 1) {
        delete[] _many;
    }
    _one = nullptr;
    _size = 0;
    _capacity = 1;
}

} // namespace Platform
