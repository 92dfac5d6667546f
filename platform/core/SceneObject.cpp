/*
 * Builds scene objects, links them into a tree and keeps each one's cached _activeInHierarchy flag
 * in step with its own switch, hold, parent and scene. The tree itself runs through the
 * transforms: a child sits in its parent transform's list, a top-level object in its scene's root
 * list. Creating, releasing, switching and reparenting all end in RefreshActive, which has the
 * host activate or deactivate the components and then descends to the children. Those calls can
 * run hooks that change the same tree, so liveness and state are checked again after each one.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHost.h"

#include <algorithm>

namespace Platform {

static_assert(sizeof(SceneObject) <= 64, "a scene object fits the allocator's 64-byte size");

namespace {
void SetSceneOfTree(SceneObject& root, Scene* scene);
}

SceneObject::~SceneObject() {
    // Components go in reverse order so the transform, which others use, goes last.
    while (!_components.empty()) {
        _components.pop_back();
    }
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    return CreateWithTransform(std::move(name), parent, std::make_unique<Transform>());
}

// With a parent, the new object takes the parent's scene and the `scene` argument is ignored;
// without one, a null `scene` means the active scene.
SceneObject* SceneObject::CreateWithTransform(std::string name, Transform* parent,
                                              std::unique_ptr<Transform> transform, Scene* scene, bool held,
                                              size_t componentCount) {
    SceneHost& host = SceneHost::Get();
    std::unique_ptr<SceneObject> object(new SceneObject());
    object->_name = name;
    object->_held = held;
    Transform* t = transform.get();
    t->_object = object.get();
    t->_transform = t;
    object->_transform = t;
    object->_components.reserve(std::max<size_t>(componentCount, 1));
    object->_components.push_back(std::move(transform));
    SceneObject* raw = host.Adopt(std::move(object));
    if (parent != nullptr) {
        raw->_scene = parent->GetSceneObject()->_scene;
        parent->_children.push_back(t);
        t->_parent = parent;
        t->MarkDirty();
    } else {
        host.AddRoot(raw, scene != nullptr ? scene : &host.ActiveScene());
    }
    // Comes last because the result depends on the parent and scene links set above.
    raw->RefreshActive();
    return raw;
}

// While held, an object counts as inactive whatever its own switch says, so components added
// meanwhile are not activated. Letting go activates them together if the parent and scene allow
// it.
void SceneObject::Release() {
    if (!_held) {
        return;
    }
    _held = false;
    RefreshActive();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " of '" + Name() + "' is outside 0 to 31.");
        return;
    }
    if (_layer != layer) {
        _layer = static_cast<uint8_t>(layer);
        ++_layerChanges;
    }
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshActive();
}

// Reads the parent's cached flag rather than walking up the tree, so a parent must be refreshed
// before its children. A switched-on child of an inactive parent is inactive, and so is a root
// without a scene or in the templates scene.
bool SceneObject::ComputeActive() const {
    if (!_activeSelf || _held) {
        return false;
    }
    if (Transform* p = _transform->Parent()) {
        return p->GetSceneObject()->_activeInHierarchy;
    }
    return _scene != nullptr && !_scene->IsTemplates();
}

void SceneObject::RefreshActive() {
    bool now = ComputeActive();
    if (now == _activeInHierarchy) {
        return; // descendants already agree with an unchanged parent
    }
    // Set before any hook runs, so nested calls see the new state and the checks below can tell
    // when one of them flipped it back.
    _activeInHierarchy = now;
    SceneHost& host = SceneHost::Get();
    ObjectHandle self = Handle();
    size_t i = 0;
    while (i < _components.size()) {
        Component* c = _components[i].get();
        if (now) {
            host.Activate(c);
        } else {
            host.Deactivate(c, true);
        }
        // A hook may have destroyed or flipped this object; the nested call has
        // already brought everything below in line with the new state.
        if (!Object::IsAlive(self) || _activeInHierarchy != now) {
            return;
        }
        // A hook that removed components shifted the list under us: go over it again
        // rather than skip one (activating twice does nothing).
        i = i < _components.size() && _components[i].get() == c ? i + 1 : 0;
    }
    // Handles are copied first because a child's hooks may destroy or move its siblings; a
    // destroyed one resolves to null and is skipped.
    std::vector<ObjectHandle> children;
    children.reserve(_transform->_children.size());
    for (Transform* c : _transform->_children) {
        children.push_back(c->GetSceneObject()->Handle());
    }
    for (ObjectHandle h : children) {
        if (auto* child = static_cast<SceneObject*>(Object::Resolve(h))) {
            child->RefreshActive();
        }
        if (!Object::IsAlive(self) || _activeInHierarchy != now) {
            return;
        }
    }
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) {
        return nullptr;
    }
    if (component->_isTransform) {
        Log::Error("'" + Name() + "' already has a transform; a second one is not added.");
        return nullptr;
    }
    Component* c = component.get();
    c->_object = this;
    c->_transform = _transform;
    _components.push_back(std::move(component));
    // On an inactive object the component waits until RefreshActive turns the object on.
    if (_activeInHierarchy) {
        SceneHost::Get().Activate(c);
    }
    return c;
}

// Visits a parent before its children and iterates the live child lists, so `visit` must not add
// or remove children in this tree.
void SceneObject::ForEachInTree(const std::function<void(SceneObject&)>& visit) {
    visit(*this);
    for (Transform* c : _transform->_children) {
        c->GetSceneObject()->ForEachInTree(visit);
    }
}

void SceneObject::Destroy(Object* target) {
    if (target != nullptr) {
        SceneHost::Get().RequestDestroy(target);
    }
}

void SceneObject::DestroyImmediate(Object* target) {
    if (target != nullptr) {
        SceneHost::Get().DestroyNow(target);
    }
}

void SceneObject::DontDestroyOnLoad(SceneObject* object) {
    if (object == nullptr) {
        return;
    }
    // The whole tree moves, even when a nested object is passed, since only a root can sit in a
    // scene's list.
    SceneObject* root = object->_transform->Root()->GetSceneObject();
    SceneHost& host = SceneHost::Get();
    if (root->_scene == &host.PersistentScene()) {
        return;
    }
    host.RemoveFromScene(root);
    host.AddRoot(root, &host.PersistentScene());
    SetSceneOfTree(*root, &host.PersistentScene());
}

// Depth-first search that returns the first match, or null. An inactive object hides its entire
// subtree, and templates are not searched.
SceneObject* SceneObject::Find(std::string_view name) {
    SceneObject* found = nullptr;
    std::function<void(SceneObject&)> search = [&](SceneObject& o) {
        if (found != nullptr || !o._activeInHierarchy) {
            return;
        }
        if (o.Name() == name) {
            found = &o;
            return;
        }
        for (Transform* c : o._transform->_children) {
            search(*c->GetSceneObject());
        }
    };
    for (SceneObject* root : SceneHost::Get().RootObjects()) {
        search(*root);
    }
    return found;
}

void SceneObject::SetParentInternal(Transform* parent, bool worldPositionStays) {
    Transform* t = _transform;
    if (parent == t->_parent) {
        return;
    }
    // Refused before anything is unlinked, as a cycle would make the recursive walks endless.
    if (parent != nullptr && parent->IsChildOf(*t)) {
        Log::Error("'" + Name() + "' cannot be placed under its own descendant '" + parent->Name() + "'.");
        return;
    }
    // Read while the old parent is still linked, because world values depend on it.
    glm::vec3 worldPosition = t->Position();
    glm::quat worldRotation = t->Rotation();
    glm::vec3 worldScale = t->LossyScale();

    SceneHost& host = SceneHost::Get();
    if (t->_parent != nullptr) {
        t->_parent->RemoveChild(t);
    } else {
        host.RemoveFromScene(this);
    }
    t->_parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(t);
        SetSceneOfTree(*this, parent->GetSceneObject()->_scene);
    } else {
        host.AddRoot(this, _scene != nullptr ? _scene : &host.ActiveScene());
    }
    t->MarkDirty();
    if (worldPositionStays) {
        t->SetRotation(worldRotation);
        t->SetPosition(worldPosition);
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1);
        glm::vec3 local = worldScale;
        for (int i = 0; i < 3; ++i) {
            // A world scale of 6 under a parent scale of 2 gives a local 3; on an axis where the
            // parent's scale is 0, the world value is kept to avoid dividing by zero.
            local[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
        }
        t->SetLocalScale(local);
    }
    ForEachInTree([](SceneObject& o) {
        for (auto& c : o._components) {
            c->OnParentChanged();
        }
    });
    // The new parent may differ in active state from the old one, so the flag is worked out again
    // once all links are in place.
    RefreshActive();
}

int SceneObject::RootIndex() const {
    if (_scene == nullptr) {
        return 0;
    }
    auto& roots = _scene->_roots;
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void SceneObject::SetRootIndex(int index) {
    if (_scene == nullptr) {
        return;
    }
    auto& roots = _scene->_roots;
    roots.erase(std::find(roots.begin(), roots.end(), this));
    // Clamped after the removal, so the range fits the shortened list: with three roots, index 5
    // becomes 2 and puts this object last, while -1 puts it first.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

namespace {
// Every object stores its own scene pointer, so moving a root means updating all its descendants
// too.
void SetSceneOfTree(SceneObject& root, Scene* scene) {
    root.ForEachInTree([scene](SceneObject& o) { SceneHost::SetObjectScene(o, scene); });
}
} // namespace

} // namespace Platform
