#include "appcore/pooling/PoolableElement.h"

#include "platform/reflect/Fields.h"

namespace AppCore::Pooling {

bool PoolableElement::Return() {
    IPool* pool = _pool.Get();
    return pool != nullptr && pool->Return(GetSceneObject());
}

bool PoolableElement::Remove() {
    IPool* pool = _pool.Get();
    return pool != nullptr && pool->Remove(GetSceneObject());
}

void PoolableElement::Reflect(Platform::Fields& f) {
    f("Pool", _pool);
}

} // namespace AppCore::Pooling
