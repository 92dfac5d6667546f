#pragma once

#include "platform/core/SceneObject.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <unordered_map>

namespace Platform {

class CloneMap;

// Copies an object tree with all its components and authored fields. References
// into the copied tree are remapped to the copies; references outside it stay.
// The copies' creation hooks run, for the whole tree, before the call returns.
class Cloner {
public:
    using Map = std::unordered_map<const Object*, Object*>;

    static SceneObject* Instantiate(const SceneObject& original);
    // At a world pose; under `parent` when given (the pose is still world).
    static SceneObject* Instantiate(const SceneObject& original, const glm::vec3& position,
                                    const glm::quat& rotation, Transform* parent = nullptr);
    // Under a parent, keeping the original's local pose (or its world pose when asked).
    static SceneObject* Instantiate(const SceneObject& original, Transform* parent,
                                    bool instantiateInWorldSpace = false);

    // The same, returning the copy of the given component.
    template <class T> static T* Instantiate(const T& original);
    template <class T>
    static T* Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
    template <class T>
    static T* Instantiate(const T& original, Transform* parent, bool instantiateInWorldSpace = false);

    struct Placement {
        Transform* parent = nullptr;
        bool setWorldPose = false;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        bool keepWorldOfOriginal = false;
    };
    // Full form; fills `map` (original -> copy) when given.
    static SceneObject* Clone(const SceneObject& original, const Placement& placement, Map* map = nullptr);

private:
    // Clones the tree and returns the copy of `wanted`, an object or component in it.
    static Object* CloneFinding(const SceneObject& original, const Placement& placement,
                                const Object* wanted);
    static SceneObject* CloneTree(const SceneObject& original, const Placement& placement, Map* mapOut,
                                  const std::function<void(const CloneMap&)>& inspect);
};

template <class T> T* Cloner::Instantiate(const T& original) {
    Placement p;
    p.keepWorldOfOriginal = true;
    return dynamic_cast<T*>(CloneFinding(*original.GetSceneObject(), p, &original));
}

template <class T>
T* Cloner::Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation,
                       Transform* parent) {
    Placement p{parent, true, position, rotation, false};
    return dynamic_cast<T*>(CloneFinding(*original.GetSceneObject(), p, &original));
}

template <class T>
T* Cloner::Instantiate(const T& original, Transform* parent, bool instantiateInWorldSpace) {
    Placement p;
    p.parent = parent;
    p.keepWorldOfOriginal = instantiateInWorldSpace;
    return dynamic_cast<T*>(CloneFinding(*original.GetSceneObject(), p, &original));
}

} // namespace Platform
