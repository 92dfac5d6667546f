#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentList.h"
#include "platform/core/ComponentTraits.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectName.h"
#include "platform/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Platform {

class Scene;
class SceneHost;

// A named node of a scene: a layer, an own active flag, one transform and an
// ordered list of components. It is active in the hierarchy when it and all its
// ancestors are active. The scene host owns it; hold it through Ref<SceneObject>.
class SceneObject : public Object {
public:
    ~SceneObject() override;

    // Creates an active object at the top of the active scene, or under `parent`.
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    // Same, with a transform of a derived type (a rect transform for UI).
    template <class T> static SceneObject* CreateWith(std::string name, Transform* parent = nullptr);
    // Full form used by loaders and cloning. A held object stays inactive in the
    // hierarchy, running no hooks, until Release() — so a whole tree can be built and
    // its references resolved before anything in it wakes up. `componentCount`, the
    // transform included, is room made up front: a clone knows its exact count, and a
    // horde of objects each with spare room costs megabytes.
    static constexpr size_t DefaultComponentRoom = 4;
    static SceneObject* CreateWithTransform(std::string name, Transform* parent,
                                            std::unique_ptr<Transform> transform, Scene* scene = nullptr,
                                            bool held = false, size_t componentCount = DefaultComponentRoom);
    void Release();
    bool IsHeld() const { return _held; }

    const std::string& Name() const { return _name.Text(); }
    void SetName(std::string_view name) { _name = name; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // Counts layer changes of all objects, so a system holding layers can tell at a
    // glance whether any may be stale instead of asking each object every frame.
    static uint64_t LayerChanges() { return _layerChanges; }
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    Transform* GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }
    bool IsDestroyRequested() const { return _destroyRequested; }

    // Adds a component; on an active object its creation hooks run before this returns.
    template <class T, class... A> T* AddComponent(A&&... args);
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Depth-first, this object first, children in order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const ComponentList& Components() const { return _components; }

    // Visits this object and its descendants depth-first.
    void ForEachInTree(const std::function<void(SceneObject&)>& visit);

    // Deferred to the end of the frame: disabled first, then destroyed, children too.
    static void Destroy(Object* target);
    static void DestroyImmediate(Object* target);
    static void DontDestroyOnLoad(SceneObject* object);
    // First object in the loaded scenes with that name that is active in the hierarchy.
    static SceneObject* Find(std::string_view name);

private:
    friend class SceneHost;
    friend class Scene;
    friend class Transform;
    friend class Behaviour;
    SceneObject() = default;

    void SetParentInternal(Transform* parent, bool worldPositionStays);
    int RootIndex() const;
    void SetRootIndex(int index);
    bool ComputeActive() const;
    void RefreshActive();
    void AttachComponent(Component* c);
    template <class T>
    static void CollectInChildren(const SceneObject& o, bool includeInactive, std::vector<T*>& out);
    template <class T> static T* FindInChildren(const SceneObject& o, bool includeInactive);

    // Packed to 64 bytes: a horde has hundreds of thousands of objects, and the allocator
    // rounds anything bigger up to its next size (80).
    ObjectName _name;
    uint32_t _hostIndex = 0;
    uint8_t _layer = 0; // 0 to 31
    bool _activeSelf : 1 = true;
    bool _activeInHierarchy : 1 = false;
    bool _held : 1 = false; // under construction: not active until released
    bool _destroyRequested : 1 = false;
    static inline uint64_t _layerChanges = 0;
    Transform* _transform = nullptr;
    ComponentList _components; // the transform is the first
    Scene* _scene = nullptr;
};

template <class T> SceneObject* SceneObject::CreateWith(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, T>);
    return CreateWithTransform(std::move(name), parent, std::make_unique<T>());
}

template <class T, class... A> T* SceneObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentTraits<T>::Register();
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = component.get();
    ComponentTraits<T>::Prepare(*raw);
    AddComponent(std::move(component));
    return raw;
}

template <class T> T* SceneObject::GetComponent() const {
    for (auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T> T* SceneObject::FindInChildren(const SceneObject& o, bool includeInactive) {
    if (!includeInactive && !o._activeInHierarchy) {
        return nullptr;
    }
    if (T* t = o.GetComponent<T>()) {
        return t;
    }
    for (Transform* c : o._transform->Children()) {
        if (T* t = FindInChildren<T>(*c->GetSceneObject(), includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(const SceneObject& o, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !o._activeInHierarchy) {
        return;
    }
    for (auto& c : o._components) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
        }
    }
    for (Transform* c : o._transform->Children()) {
        CollectInChildren<T>(*c->GetSceneObject(), includeInactive, out);
    }
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(*this, includeInactive);
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(*this, includeInactive, out);
    return out;
}

template <class T> T* SceneObject::GetComponentInParent() const {
    for (Transform* t = _transform; t != nullptr; t = t->Parent()) {
        if (T* found = t->GetSceneObject()->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _object->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return _object->GetComponentInParent<T>();
}

} // namespace Platform
