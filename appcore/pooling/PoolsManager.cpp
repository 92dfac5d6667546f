/*
 * Builds pools from the listed templates on Awake and files them under the type name that each
 * template's ITypedElement gives. Requests name the type and throw when there is no pool to serve
 * them. Returns and removals read the type from the object itself and report failure as false, so
 * a clone has to keep its type name while it is in use.
 */
#include "appcore/pooling/PoolsManager.h"

#include "appcore/pooling/ITypedElement.h"
#include "platform/core/Log.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

#include <stdexcept>

namespace AppCore::Pooling {

using Platform::Log;
using Platform::SceneObject;

void PoolsManager::Reflect(Platform::Fields& f) {
    f("_templatesForPooling", _templatesForPooling);
    f("_initialCountPerType", _initialCountPerType);
}

void PoolsManager::Bind(Platform::MethodBinder<PoolsManager>& bind) {
    bind("ReturnAll", &PoolsManager::ReturnAll);
    bind("RemoveAll", &PoolsManager::RemoveAll);
}

void PoolsManager::Awake() {
    if (!GetTransform()->Children().empty()) {
        // Leaving now means no pool is registered, so every later request by type throws.
        SetEnabled(false);
        Log::Error("Remove all children from this game object: " + Name());
        return;
    }
    for (auto& entry : _templatesForPooling) {
        // Entries that are empty or whose object is gone are skipped.
        if (SceneObject* templateObject = entry.Get()) {
            Register(*templateObject);
        }
    }
}

void PoolsManager::Register(SceneObject& templateObject) {
    if (_pools.count(templateObject.Name()) != 0) {
        Log::Error("Duplicate object '" + templateObject.Name() + "' in the templates for pooling.");
        return;
    }
    Pool* pool = Pool::Create(&templateObject, _initialCountPerType, "Pool");
    auto* typed = templateObject.GetComponent<ITypedElement>();
    std::string type = typed ? typed->TypeAsString() : std::string();
    if (typed == nullptr || _pools.count(type) != 0) {
        Log::Error("No type was found on the template '" + templateObject.Name() + "'.");
        return;
    }
    // Map and name list are filled together, so AvailableTypes names exactly the types that have
    // an entry here.
    _pools[type] = pool;
    _typeNames.push_back(type);
}

Pool& PoolsManager::PoolOf(const std::string& typeAsString) const {
    auto it = _pools.find(typeAsString);
    if (it == _pools.end()) {
        throw std::out_of_range("No pool is registered for the type '" + typeAsString + "'.");
    }
    // The map entry remains when the pool object is destroyed, so this case gets its own message,
    // apart from a type that was never registered.
    if (!it->second) {
        throw std::out_of_range("The pool of the type '" + typeAsString + "' no longer exists.");
    }
    return *it->second;
}

Pool* PoolsManager::PoolOfObject(SceneObject* object) const {
    if (object == nullptr) {
        return nullptr;
    }
    auto* typed = object->GetComponent<ITypedElement>();
    if (typed == nullptr) {
        return nullptr;
    }
    auto it = _pools.find(typed->TypeAsString());
    // Uses find and not PoolOf because its callers answer false instead of throwing; a pool that
    // no longer exists also comes out as null.
    return it == _pools.end() ? nullptr : it->second.Get();
}

SceneObject* PoolsManager::GetTemplate(const std::string& typeAsString) const {
    return PoolOf(typeAsString).Template();
}

SceneObject* PoolsManager::Get(const std::string& typeAsString) {
    return PoolOf(typeAsString).Get();
}

bool PoolsManager::Return(SceneObject* object) {
    Pool* pool = PoolOfObject(object);
    // Sharing the type name is not enough: the pool still refuses an object that it did not hand
    // out, such as the template.
    return pool != nullptr && pool->Return(object);
}

bool PoolsManager::Remove(SceneObject* object) {
    Pool* pool = PoolOfObject(object);
    return pool != nullptr && pool->Remove(object);
}

void PoolsManager::ReturnAll() {
    for (auto& [type, pool] : _pools) {
        if (pool) {
            pool->ReturnAll();
        }
    }
}

void PoolsManager::RemoveAll() {
    for (auto& [type, pool] : _pools) {
        if (pool) {
            pool->RemoveAll();
        }
    }
}

} // namespace AppCore::Pooling
