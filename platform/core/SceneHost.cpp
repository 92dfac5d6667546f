/*
 * Owns the scene objects in one flat list, while each scene holds plain pointers to its roots.
 * Activate and Deactivate drive the component hooks. Destroy requests are queued as handles and
 * carried out by RunDestroys, which the frame loop calls at set points; Clear and SwapScene skip
 * the queue and tear trees down at once. Hooks may destroy objects, so the destroy paths keep
 * handles across hook calls and resolve or check them again before going on.
 */
#include "platform/core/SceneHost.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Platform {

SceneHost::SceneHost()
    : _active(std::make_unique<Scene>("", Scene::Kind::Loaded)),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad", Scene::Kind::Persistent)),
      _templates(std::make_unique<Scene>("Templates", Scene::Kind::Templates)), _loader(*this),
      _frame(_hooks, _behaviours, _routines, _loader, [this] { RunDestroys(); }) {
    // A second host throws before it touches the current-host pointer, the current scheduler or
    // the clock, so the first one keeps working.
    if (_current != nullptr) {
        throw std::logic_error("Only one scene host may exist at a time.");
    }
    _current = this;
    RoutineScheduler::SetCurrent(&_routines);
    _routines.SetErrorHandler([](const std::string& message) { Log::Error(message); });
    Time::Reset();
}

// Objects go first, while Get() and the routine scheduler still work for their teardown hooks.
// Shutdown listeners come next, then the remaining routines, and the current-host pointer is
// cleared last.
SceneHost::~SceneHost() {
    Clear();
    try {
        OnShutdown.Raise();
    } catch (const std::exception& ex) {
        Log::Error(std::string("A system failed while the scene host shut down: ") + ex.what());
    }
    _routines.StopEverything();
    if (RoutineScheduler::Current() == &_routines) {
        RoutineScheduler::SetCurrent(nullptr);
    }
    _current = nullptr;
}

SceneHost& SceneHost::Get() {
    if (_current == nullptr) {
        throw std::logic_error("No scene host is running.");
    }
    return *_current;
}

void SceneHost::SetObjectScene(SceneObject& object, Scene* scene) {
    object._scene = scene;
}

void SceneHost::Clear() {
    // Hooks run during teardown may create objects; keep going until none are left.
    for (int pass = 0; pass < MaxTeardownPasses && !_objects.empty(); ++pass) {
        // Takes in persistent objects and templates as well, whereas SwapScene empties just the
        // active scene.
        for (Scene* scene : {_active.get(), _persistent.get(), _templates.get()}) {
            while (!scene->_roots.empty()) {
                DestroyObjectTree(scene->_roots.back());
            }
        }
    }
    // The passes are capped, so hooks that keep creating objects cannot hold this up forever; what
    // is left is freed here without an OnDestroy call from the host.
    _objects.clear();
    _behaviours.Clear();
    _pendingDestroy.clear();
    _loader.Clear();
}

// Takes ownership and records the object's position in _objects, which lets DestroyObjectTree free
// it without a search. The object is not placed in a scene yet.
SceneObject* SceneHost::Adopt(std::unique_ptr<SceneObject> object) {
    object->_hostIndex = static_cast<uint32_t>(_objects.size());
    _objects.push_back(std::move(object));
    return _objects.back().get();
}

// Neither looks for an existing entry nor takes the object out of an earlier scene; that is up to
// the caller.
void SceneHost::AddRoot(SceneObject* object, Scene* scene) {
    object->_scene = scene;
    scene->_roots.push_back(object);
}

void SceneHost::RemoveFromScene(SceneObject* object) {
    if (object->_scene == nullptr) {
        return;
    }
    // From the back: teardown removes the last root first, so this stays linear.
    auto& roots = object->_scene->_roots;
    auto it = std::find(roots.rbegin(), roots.rend(), object);
    if (it != roots.rend()) {
        // A reverse iterator's base() is one element further on. With roots A, B, C and B found,
        // it.base() is C and next(it).base() is B, the one to erase.
        roots.erase(std::next(it).base());
    }
}

std::vector<SceneObject*> SceneHost::RootObjects() const {
    std::vector<SceneObject*> out = _active->_roots;
    out.insert(out.end(), _persistent->_roots.begin(), _persistent->_roots.end());
    return out;
}

size_t SceneHost::BehaviourCount() const {
    size_t n = 0;
    for (auto& o : _objects) {
        for (auto& c : o->_components) {
            n += dynamic_cast<Behaviour*>(c.get()) != nullptr;
        }
    }
    return n;
}

// ---- hooks -----------------------------------------------------------------

void SceneHost::Activate(Component* c) {
    ObjectHandle handle = c->Handle();
    SceneObject* o = c->_object;
    if (!c->_awoken) {
        // Set before the hook, so Awake runs once per component even if it leads back here.
        c->_awoken = true;
        if (c->_isBehaviour) {
            _behaviours.Track(static_cast<Behaviour*>(c));
        }
        HookGuard::Run("Awake", c, [c] { c->Awake(); });
        // Awake may have destroyed the component or switched its object off. The handle is tested
        // first, because the object is read only while the component still lives.
        if (!Object::IsAlive(handle) || !o->_activeInHierarchy) {
            return;
        }
    }
    // Enabled state is read after Awake, which may have changed it. The _activeAndEnabled flag
    // pairs each OnEnable with one OnDisable, so repeated calls do nothing.
    if (c->IsEnabledSelf() && !c->_activeAndEnabled) {
        c->_activeAndEnabled = true;
        if (c->_isBehaviour) {
            _behaviours.QueueStart(static_cast<Behaviour*>(c));
        }
        HookGuard::Run("OnEnable", c, [c] { c->OnEnable(); });
    }
}

// With objectDeactivated false, as when a component alone is disabled, OnDisable still runs but
// the behaviour's routines carry on.
void SceneHost::Deactivate(Component* c, bool objectDeactivated) {
    if (c->_activeAndEnabled) {
        c->_activeAndEnabled = false;
        HookGuard::Run("OnDisable", c, [c] { c->OnDisable(); });
    }
    if (objectDeactivated && c->_isBehaviour) {
        // Routines are owned by the behaviour's address, which is its component's.
        _routines.StopAll(static_cast<const void*>(static_cast<Behaviour*>(c)));
    }
}

// ---- destruction -----------------------------------------------------------

void SceneHost::RequestDestroy(Object* target) {
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
        // Keeps an object to one queue entry. A component may be queued twice, but its second
        // handle no longer resolves once the first has freed it.
        if (o->_destroyRequested) {
            return;
        }
        o->_destroyRequested = true;
    } else if (dynamic_cast<Transform*>(target) != nullptr) {
        Log::Error("A transform cannot be destroyed on its own; destroy its scene object.");
        return;
    }
    _pendingDestroy.push_back(target->Handle());
}

void SceneHost::RunDestroys() {
    // OnDestroy hooks may destroy more; drain until quiet.
    for (int pass = 0; pass < MaxDestroyPasses && !_pendingDestroy.empty(); ++pass) {
        std::vector<ObjectHandle> batch;
        // Requests made by hooks land in the emptied queue and wait for the next pass, so the
        // batch never changes under the loop. Any left after the last pass stay queued for the
        // next call.
        batch.swap(_pendingDestroy);
        for (ObjectHandle h : batch) {
            if (Object* target = Object::Resolve(h)) {
                DestroyNow(target);
            }
        }
    }
}

void SceneHost::DestroyNow(Object* target) {
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
        DestroyObjectTree(o);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c) != nullptr) {
            Log::Error("A transform cannot be destroyed on its own; destroy its scene object.");
            return;
        }
        DestroyComponent(c);
    }
}

void SceneHost::DestroyComponent(Component* c) {
    ObjectHandle handle = c->Handle();
    Deactivate(c, true);
    if (!Object::IsAlive(handle)) {
        return;
    }
    // OnDestroy goes just to components that had Awake, and the flag stops a second call if the
    // hook leads back here.
    if (c->_awoken && !c->_destroyed) {
        c->_destroyed = true;
        HookGuard::Run("OnDestroy", c, [c] { c->OnDestroy(); });
        if (!Object::IsAlive(handle)) {
            return;
        }
    }
    auto& list = c->_object->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Taken out of the list before it is freed, so its destructor runs when the list no longer
        // holds it.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        owned.reset();
    }
}

// Works in stages: disable the tree, run the OnDestroy hooks while its objects still exist, unlink
// the root, then free the memory. Each stage that runs hooks may end with the root already gone,
// and then there is nothing left to do.
void SceneHost::DestroyObjectTree(SceneObject* root) {
    ObjectHandle rootHandle = root->Handle();
    root->_destroyRequested = true;
    // Disable first: the whole tree leaves the hierarchy and stops its routines.
    if (root->_activeInHierarchy) {
        root->_held = true;
        root->RefreshActive();
        if (!Object::IsAlive(rootHandle)) {
            return;
        }
    }
    std::vector<ObjectHandle> tree;
    root->ForEachInTree([&](SceneObject& o) { tree.push_back(o.Handle()); });
    for (ObjectHandle h : tree) {
        auto* o = static_cast<SceneObject*>(Object::Resolve(h));
        if (o == nullptr) {
            continue;
        }
        // Size and element are read anew each round, since OnDestroy may add components and
        // reallocate the list.
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->_awoken && !c->_destroyed) {
                c->_destroyed = true;
                HookGuard::Run("OnDestroy", c, [c] { c->OnDestroy(); });
            }
        }
    }
    root = static_cast<SceneObject*>(Object::Resolve(rootHandle));
    if (root == nullptr) {
        return;
    }
    // Unlink, then free children before parents.
    if (Transform* p = root->_transform->_parent) {
        p->RemoveChild(root->_transform);
        root->_transform->_parent = nullptr;
    } else {
        RemoveFromScene(root);
    }
    tree.clear();
    // Collected again, because the hooks may have attached or freed objects since the first walk.
    root->ForEachInTree([&](SceneObject& o) { tree.push_back(o.Handle()); });
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        auto* o = static_cast<SceneObject*>(Object::Resolve(*it));
        if (o == nullptr) {
            continue;
        }
        // The children were freed earlier in this loop, so these pointers are stale by now.
        o->_transform->_children.clear();
        size_t index = o->_hostIndex;
        std::unique_ptr<SceneObject> owned = std::move(_objects[index]);
        // The last object fills the gap: freeing index 2 of 5 moves the one at 4 to 2, updates its
        // _hostIndex and leaves 4. If the freed object is itself last, its entry is already null
        // and must not be written through, so it is just popped.
        if (index + 1 != _objects.size()) {
            _objects[index] = std::move(_objects.back());
            _objects[index]->_hostIndex = static_cast<uint32_t>(index);
        }
        _objects.pop_back();
        owned.reset();
    }
}

// ---- scenes ----------------------------------------------------------------

std::string SceneHost::SwapScene(const std::string& name, std::unique_ptr<PreparedScene> prepared) {
    OnSceneUnloading.Raise(*_active);
    for (int pass = 0; pass < MaxTeardownPasses && !_active->_roots.empty(); ++pass) {
        while (!_active->_roots.empty()) {
            DestroyObjectTree(_active->_roots.back());
        }
    }
    // The same Scene instance is renamed and refilled, so pointers to the active scene stay valid
    // across a swap.
    _active->_name = name;
    std::string error;
    if (prepared) {
        // A failure does not undo the swap: objects made before the throw stay, OnSceneLoaded is
        // still raised, and the caller gets the message. An empty result means no error; a null
        // prepared scene leaves the scene without new content.
        try {
            prepared->Instantiate(*_active);
        } catch (const std::exception& ex) {
            error = "Scene '" + name + "' failed while its objects were created: " + ex.what();
        }
    }
    OnSceneLoaded.Raise(*_active);
    return error;
}

} // namespace Platform
