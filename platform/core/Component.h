#pragma once

#include "platform/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneObject;
class Transform;
class Fields;

// Something attached to a scene object. The hooks are called by the scene host:
// Awake once when the object is first active in the hierarchy, OnEnable/OnDisable
// whenever the component starts or stops being enabled and active, OnDestroy once
// before it is freed (only if it was ever awoken).
class Component : public Object {
public:
    ~Component() override;

    SceneObject* GetSceneObject() const { return _object; }
    Transform* GetTransform() const { return _transform; }
    const std::string& Name() const;

    // A guard's message about this component, written "Type on 'object': text" so that
    // every message names the component and its object the same way and a reader can
    // find the object in the scene. Type is the component's own class, without its
    // namespace.
    void LogInfo(std::string_view text) const;
    void LogWarning(std::string_view text) const;
    void LogError(std::string_view text) const;
    // The "Type on 'object'" that starts those messages.
    std::string LogContext() const;

    // Whether the component's own switch is on; components without one always are.
    virtual bool IsEnabledSelf() const { return true; }
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return _activeAndEnabled; }
    bool IsAwoken() const { return _awoken; }

    // Authored fields, listed once, in the order the content names them.
    virtual void Reflect(Fields& fields);

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Engine-side notification after the object moved to another parent.
    virtual void OnParentChanged() {}

private:
    friend class SceneObject;
    friend class SceneHost;
    friend class BehaviourSchedule;
    friend class Behaviour;
    friend class Transform;
    SceneObject* _object = nullptr;
    // The object's, kept here too: systems walking thousands of components reach the
    // transform without a visit to the scene object.
    Transform* _transform = nullptr;
    // Set by the derived constructors, so the host's per-component paths need no dynamic_cast.
    // One byte for all five, so the derived classes' fields start 4 bytes earlier (a horde's
    // transforms fit the allocator's 160-byte size only so).
    bool _isBehaviour : 1 = false;
    bool _isTransform : 1 = false;
    bool _awoken : 1 = false;
    bool _activeAndEnabled : 1 = false;
    bool _destroyed : 1 = false; // OnDestroy has run
};

} // namespace Platform
