#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// Identifies a live object; stale once the object is destroyed because the slot's
// generation moves on. Index 0 is never used, so a default handle is always empty.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool operator==(const ObjectHandle&) const = default;
    explicit operator bool() const { return index != 0; }
};

// Base of everything that lives in a scene (scene objects and components). It owns
// its slot in the handle table for exactly its lifetime.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return _handle; }
    uint32_t InstanceId() const { return _handle.index; }

    static Object* Resolve(ObjectHandle handle);
    static bool IsAlive(ObjectHandle handle);
    static size_t LiveCount();

private:
    ObjectHandle _handle;
};

} // namespace Platform
