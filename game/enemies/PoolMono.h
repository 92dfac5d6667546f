#pragma once

#include "game/enemies/NoFreeElementError.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Cloner.h"
#include "platform/reflect/TypeRegistry.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace Game {

// Clones of one template component kept under a container. An element is free while its
// object is inactive in the scene; taking one activates it, and its owner gives it back by
// deactivating it. Low indices are handed out first, so the pool stays compact.
template <class T> class PoolMono {
public:
    // Builds `count` inactive clones at once, so their creation runs while the level loads.
    PoolMono(T* prefab, int count, Platform::Transform* container, bool autoExpand)
        : _prefab(prefab), _container(container), _autoExpand(autoExpand) {
        CreatePool(count);
    }

    T* Prefab() const { return _prefab.Get(); }
    bool AutoExpand() const { return _autoExpand; }
    void SetAutoExpand(bool autoExpand) { _autoExpand = autoExpand; }
    Platform::Transform* Container() const { return _container.Get(); }
    // Every clone ever made, in creation order; a clone destroyed behind the pool's back
    // reads as empty and is never handed out again.
    const std::vector<Platform::Ref<T>>& Pool() const { return _pool; }

    // An element that was free, now active; a new active clone when none is free and the
    // pool may grow. Throws NoFreeElementError when it may not. Null only when there is
    // no template to clone (logged).
    T* GetFreeElement() {
        T* element = nullptr;
        if (HasFreeElement(element)) {
            return element;
        }
        if (_autoExpand) {
            return CreateObject(true);
        }
        throw NoFreeElementError(TypeName());
    }

    // Takes the first free element in creation order, activating it.
    bool HasFreeElement(T*& element) {
        for (const Platform::Ref<T>& ref : _pool) {
            T* candidate = ref.Get();
            if (candidate != nullptr && !candidate->GetSceneObject()->ActiveInHierarchy()) {
                candidate->GetSceneObject()->SetActive(true);
                element = candidate;
                return true;
            }
        }
        element = nullptr;
        return false;
    }

    // A fresh list each call, in pool order.
    std::vector<T*> GetActiveElements() const {
        std::vector<T*> active;
        for (const Platform::Ref<T>& ref : _pool) {
            T* element = ref.Get();
            if (element != nullptr && element->GetSceneObject()->ActiveInHierarchy()) {
                active.push_back(element);
            }
        }
        return active;
    }

    // The name the errors give for the element type: its content name when registered.
    static std::string TypeName() {
        if (const auto* type = Platform::TypeRegistry::Find(typeid(T))) {
            return type->name;
        }
        return typeid(T).name();
    }

private:
    void CreatePool(int count) {
        _pool.clear();
        for (int i = 0; i < count; ++i) {
            if (CreateObject(false) == nullptr) {
                return;
            }
        }
    }

    T* CreateObject(bool isActiveByDefault) {
        T* prefab = _prefab.Get();
        if (prefab == nullptr) {
            Platform::Log::Error("The pool of " + TypeName() + " has no template to clone.");
            return nullptr;
        }
        T* clone = Platform::Cloner::Instantiate(*prefab, _container.Get());
        clone->GetSceneObject()->SetActive(isActiveByDefault);
        _pool.emplace_back(clone);
        return clone;
    }

    Platform::Ref<T> _prefab;
    Platform::Ref<Platform::Transform> _container;
    bool _autoExpand = false;
    std::vector<Platform::Ref<T>> _pool;
};

} // namespace Game
