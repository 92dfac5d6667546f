#include "appcore/pooling/PoolingTypes.h"

#include "appcore/pooling/ITypedElement.h"
#include "appcore/pooling/Pool.h"
#include "appcore/pooling/PoolableElement.h"
#include "appcore/pooling/PoolsManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace AppCore::Pooling {

using Platform::TypeRegistry;

void PoolingTypes::Register() {
    TypeRegistry::RegisterComponent<Pool>("Pool");
    TypeRegistry::RegisterComponent<PoolableElement>("PoolableElement");
    TypeRegistry::RegisterComponent<PoolsManager>("PoolsManager");
    TypeRegistry::RegisterAbstract<IPool>("IPool");
    TypeRegistry::RegisterAbstract<IPoolable>("IPoolable");
    TypeRegistry::RegisterAbstract<IPoolControl>("IPoolControl");
    TypeRegistry::RegisterAbstract<ITypedElement>("ITypedElement");
    TypeRegistry::RegisterAbstract<IPoolsManager>("IPoolsManager");

    TypeRegistry::RegisterMethod<Pool>("Pool", "ReturnAll", &Pool::ReturnAll);
    TypeRegistry::RegisterMethod<Pool>("Pool", "RemoveAll", &Pool::RemoveAll);
    TypeRegistry::RegisterMethod<PoolableElement>("PoolableElement", "Return", &PoolableElement::Return);
    TypeRegistry::RegisterMethod<PoolableElement>("PoolableElement", "Remove", &PoolableElement::Remove);
    TypeRegistry::RegisterMethod<PoolsManager>("PoolsManager", "ReturnAll", &PoolsManager::ReturnAll);
    TypeRegistry::RegisterMethod<PoolsManager>("PoolsManager", "RemoveAll", &PoolsManager::RemoveAll);
}

} // namespace AppCore::Pooling
