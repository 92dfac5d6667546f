/*
 * Lets a clone hand itself back or have itself destroyed without knowing who made it: both calls
 * pass its own scene object to the stored pool, and content can reach them by name.
 */
#include "appcore/pooling/PoolableElement.h"

#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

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

void PoolableElement::Bind(Platform::MethodBinder<PoolableElement>& bind) {
    bind("Return", &PoolableElement::Return);
    bind("Remove", &PoolableElement::Remove);
}

} // namespace AppCore::Pooling
