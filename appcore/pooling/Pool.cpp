/*
 * Keeps a full list of clones and sorts each into an active or an idle list. Get and Return move a
 * clone between those two, switch its scene object, and only then tell its IPoolControl
 * components. Remove takes a clone out of the lists and destroys it. List changes come before the
 * calls that can run other code, so such code finds the clone already in its new place.
 */
#include "appcore/pooling/Pool.h"

#include "appcore/pooling/IPoolControl.h"
#include "appcore/pooling/PoolableElement.h"
#include "platform/core/Log.h"
#include "platform/reflect/Cloner.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace AppCore::Pooling {

using Platform::Ref;
using Platform::SceneObject;

Pool* Pool::Create(SceneObject* templateObject, int initialCount, const std::string& gameObjectName) {
    SceneObject* object = SceneObject::Create(gameObjectName);
    Pool* pool = object->AddComponent<Pool>();
    pool->_template = templateObject;
    pool->_initialCount = initialCount;
    // Both fields must be set by now. An Awake that ran while the count was still 0 made nothing,
    // and one that runs later finds no clones missing.
    pool->MakeInitialClones();
    return pool;
}

void Pool::Reflect(Platform::Fields& f) {
    f("_template", _template);
    f("_initialCount", _initialCount, Platform::CountLimit<MaxInitialCount>{});
    f("_allItemsList", _allItemsList);
    f("_activeItemsList", _activeItemsList);
    f("_inactiveItemsList", _inactiveItemsList);
}

void Pool::Bind(Platform::MethodBinder<Pool>& bind) {
    bind("ReturnAll", &Pool::ReturnAll);
    bind("RemoveAll", &Pool::RemoveAll);
}

void Pool::Awake() {
    MakeInitialClones();
}

// Tops the pool up instead of filling it anew: with 4 wanted and 1 already listed it makes 3, and
// with enough listed it makes none.
void Pool::MakeInitialClones() {
    int missing = _initialCount - CountAll();
    for (int i = 0; i < missing; ++i) {
        // The next attempt would fail for the same reason, so stopping here logs the error once.
        if (MakeClone(false) == nullptr) {
            return;
        }
    }
}

SceneObject* Pool::MakeClone(bool active) {
    SceneObject* original = _template.Get();
    if (original == nullptr) {
        Platform::Log::Error("Pool '" + Name() + "' has no template to clone.");
        return nullptr;
    }
    // Each clone would hold a copy of this pool, which would fill itself the same way.
    if (GetTransform()->IsChildOf(*original->GetTransform())) {
        Platform::Log::Error("Pool '" + Name() + "': the template '" + original->Name() +
                             "' contains the pool itself; no clone is made.");
        return nullptr;
    }
    SceneObject* clone = Platform::Cloner::Instantiate(*original, GetTransform());
    // The number is the count before this clone is added, so the first is named with 0.
    clone->SetName("Pooled_" + original->Name() + "_" + std::to_string(_allItemsList.size()));
    clone->AddComponent<PoolableElement>()->SetPool(Ref<IPool>(this, this));
    _allItemsList.emplace_back(clone);
    (active ? _activeItemsList : _inactiveItemsList).emplace_back(clone);
    if (clone->ActiveSelf() != active) {
        clone->SetActive(active);
    }
    return clone;
}

// Clones destroyed behind the pool's back are forgotten instead of blocking the idle list.
void Pool::DropDestroyedIdleTail() {
    // Get takes from the end of the idle list, so only that entry has to be alive. The full sweep
    // runs when it is dead; dead entries further forward stay listed, and counted, until then.
    if (_inactiveItemsList.empty() || _inactiveItemsList.back()) {
        return;
    }
    auto dead = [](const Ref<SceneObject>& r) { return !r; };
    std::erase_if(_inactiveItemsList, dead);
    std::erase_if(_activeItemsList, dead);
    std::erase_if(_allItemsList, dead);
}

SceneObject* Pool::Get() {
    DropDestroyedIdleTail();
    SceneObject* object = nullptr;
    if (!_inactiveItemsList.empty()) {
        object = _inactiveItemsList.back().Get();
        _inactiveItemsList.pop_back();
        _activeItemsList.emplace_back(object);
        object->SetActive(true);
    } else {
        object = MakeClone(true);
        if (object == nullptr) {
            return nullptr;
        }
    }
    for (IPoolControl* control : object->GetComponents<IPoolControl>()) {
        control->CallOnActivated();
    }
    return object;
}

bool Pool::Return(SceneObject* object) {
    // Erasing doubles as the membership test: a foreign object, or a clone returned twice, is not
    // in the active list and gives false.
    if (object == nullptr || !Erase(_activeItemsList, object)) {
        return false;
    }
    _inactiveItemsList.emplace_back(object);
    object->SetActive(false);
    for (IPoolControl* control : object->GetComponents<IPoolControl>()) {
        control->CallOnDeactivated();
    }
    return true;
}

void Pool::ReturnAll() {
    // Return erases from the active list, so the loop walks a copy.
    auto handedOut = _activeItemsList;
    for (auto& item : handedOut) {
        Return(item.Get());
    }
}

bool Pool::Remove(SceneObject* object) {
    if (object == nullptr || !Erase(_allItemsList, object)) {
        return false;
    }
    // A clone still in use is returned first, so its listeners hear of the deactivation. That puts
    // it on the idle list, which is why the next line erases it there; an idle clone is refused by
    // Return and simply erased.
    Return(object);
    Erase(_inactiveItemsList, object);
    SceneObject::Destroy(object);
    return true;
}

void Pool::RemoveAll() {
    auto all = _allItemsList;
    for (auto& item : all) {
        Remove(item.Get());
    }
}

// Removes the first match and keeps the order of the rest, on which the last-returned-first-out
// rule of the idle list depends.
bool Pool::Erase(std::vector<Ref<SceneObject>>& list, const SceneObject* object) {
    auto it = std::find_if(list.begin(), list.end(),
                           [object](const Ref<SceneObject>& r) { return r.Get() == object; });
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

} // namespace AppCore::Pooling
