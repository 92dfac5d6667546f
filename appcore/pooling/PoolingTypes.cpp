/*
 * Registers the components that can be created separately from the interfaces, which have pure
 * virtual methods and serve for lookups such as PoolsManager's search for an ITypedElement.
 */
#include "appcore/pooling/PoolingTypes.h"

#include "appcore/pooling/ITypedElement.h"
#include "appcore/pooling/Pool.h"
#include "appcore/pooling/PoolableElement.h"
#include "appcore/pooling/PoolsManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace AppCore::Pooling {

using Platform::TypeRegistry;

void PoolingTypes::Register() {
    TypeRegistry::Register<Pool, PoolableElement, PoolsManager>();
    TypeRegistry::RegisterAbstract<IPool, IPoolable, IPoolControl, ITypedElement, IPoolsManager>();
}

} // namespace AppCore::Pooling
