#pragma once

#include "platform/core/Object.h"

#include <type_traits>

namespace Platform {

// A weak reference to a scene object, a component or an interface of one. It reads
// as empty once its target is destroyed, so holders never touch freed memory.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    // clang-format 14 would join each constraint to its constructor on one line.
    // clang-format off
    template <class U>
        requires std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*>
    Ref(U* target) {
        if (target != nullptr) {
            _handle = target->Handle();
            _ptr = target;
        }
    }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _handle(other.RawHandle()), _ptr(other.RawPointer()) {}
    // clang-format on

    // For interface targets: the object whose lifetime decides, and the interface pointer.
    Ref(const Object* owner, T* target) {
        if (owner != nullptr && target != nullptr) {
            _handle = owner->Handle();
            _ptr = target;
        }
    }

    T* Get() const { return Object::IsAlive(_handle) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset() {
        _handle = {};
        _ptr = nullptr;
    }

    ObjectHandle RawHandle() const { return _handle; }
    T* RawPointer() const { return _ptr; }

private:
    ObjectHandle _handle{};
    T* _ptr = nullptr;
};

} // namespace Platform
