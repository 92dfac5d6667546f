#pragma once

#include "platform/core/SceneObject.h"
#include <string_view>

namespace AppCore::Pooling {

class IPool {
public:
    static constexpr std::string_view ContentName = "IPool";
    virtual ~IPool() = default;
    // An idle clone, or a new one when none is idle; null only when there is no template.
    virtual Platform::SceneObject* Get() = 0;
    template <class T> T* Get() {
        Platform::SceneObject* object = Get();
        return object ? object->GetComponent<T>() : nullptr;
    }
    // False when the object is not handed out by this pool.
    virtual bool Return(Platform::SceneObject* object) = 0;
    virtual void ReturnAll() = 0;
    // False when the object is not this pool's.
    virtual bool Remove(Platform::SceneObject* object) = 0;
    virtual void RemoveAll() = 0;
};

} // namespace AppCore::Pooling
