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
      _templates(std::make_unique<Scene>("Templates", Scene::Kind::Templates)) {
    if (_current != nullptr) {
        throw std::logic_error("Only one scene host may exist at a time.");
    }
    _current = this;
    RoutineScheduler::SetCurrent(&_routines);
    _routines.SetErrorHandler([](const std::string& message) { Log::Error(message); });
    Time::Reset();
}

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
    _clearing = true;
    // Hooks run during teardown may create objects; keep going until none are left.
    for (int pass = 0; pass < 8 && !_objects.empty(); ++pass) {
        for (Scene* scene : {_active.get(), _persistent.get(), _templates.get()}) {
            while (!scene->_roots.empty()) {
                DestroyObjectTree(scene->_roots.back());
            }
        }
    }
    _objects.clear();
    _updates.clear();
    _lateUpdates.clear();
    _pendingStart.clear();
    _pendingDestroy.clear();
    _asyncLoads.clear();
    _pendingLoad.reset();
    _clearing = false;
}

SceneObject* SceneHost::Adopt(std::unique_ptr<SceneObject> object) {
    object->_hostIndex = _objects.size();
    _objects.push_back(std::move(object));
    return _objects.back().get();
}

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

int SceneHost::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    int id = _nextHookId++;
    _hooks.push_back({id, phase, std::make_shared<std::function<void()>>(std::move(hook))});
    return id;
}

void SceneHost::RemovePhaseHook(int id) {
    for (auto& h : _hooks) {
        if (h.id == id) {
            h.call.reset(); // removed lazily: the hook list may be running
            _hooksRemoved = true;
        }
    }
}

void SceneHost::RunPhase(FramePhase phase) {
    size_t n = _hooks.size();
    for (size_t i = 0; i < n; ++i) {
        if (_hooks[i].phase == phase && _hooks[i].call) {
            std::shared_ptr<std::function<void()>> call = _hooks[i].call;
            try {
                (*call)();
            } catch (const std::exception& ex) {
                Log::Error(std::string("A frame system failed: ") + ex.what());
            }
        }
    }
    if (_hooksRemoved) {
        _hooks.erase(std::remove_if(_hooks.begin(), _hooks.end(), [](const Hook& h) { return !h.call; }),
                     _hooks.end());
        _hooksRemoved = false;
    }
}

// ---- hooks -----------------------------------------------------------------

void SceneHost::Activate(Component* c) {
    ObjectHandle handle = c->Handle();
    SceneObject* o = c->_object;
    if (!c->_awoken) {
        c->_awoken = true;
        if (c->_isBehaviour) {
            Track(static_cast<Behaviour*>(c));
        }
        Guard("Awake", c, [c] { c->Awake(); });
        if (!Object::IsAlive(handle) || !o->_activeInHierarchy) {
            return;
        }
    }
    if (c->IsEnabledSelf() && !c->_activeAndEnabled) {
        c->_activeAndEnabled = true;
        auto* b = c->_isBehaviour ? static_cast<Behaviour*>(c) : nullptr;
        if (b != nullptr && !b->_started && !b->_startQueued) {
            b->_startQueued = true;
            _pendingStart.push_back(handle);
        }
        Guard("OnEnable", c, [c] { c->OnEnable(); });
    }
}

void SceneHost::Deactivate(Component* c, bool objectDeactivated) {
    if (c->_activeAndEnabled) {
        c->_activeAndEnabled = false;
        Guard("OnDisable", c, [c] { c->OnDisable(); });
    }
    if (objectDeactivated && c->_isBehaviour) {
        // Routines are owned by the behaviour's address, which is its component's.
        _routines.StopAll(static_cast<const void*>(static_cast<Behaviour*>(c)));
    }
}

void SceneHost::Track(Behaviour* b) {
    if (b->_hasUpdate && b->_updateIndex == Behaviour::NotListed) {
        b->_updateIndex = _updates.size();
        _updates.push_back(b);
    }
    if (b->_hasLateUpdate && b->_lateUpdateIndex == Behaviour::NotListed) {
        b->_lateUpdateIndex = _lateUpdates.size();
        _lateUpdates.push_back(b);
    }
}

void SceneHost::Untrack(Behaviour* b) {
    if (b->_updateIndex != Behaviour::NotListed && b->_updateIndex < _updates.size()) {
        _updates[b->_updateIndex] = nullptr;
        ++_removedFromLists;
    }
    if (b->_lateUpdateIndex != Behaviour::NotListed && b->_lateUpdateIndex < _lateUpdates.size()) {
        _lateUpdates[b->_lateUpdateIndex] = nullptr;
        ++_removedFromLists;
    }
    b->_updateIndex = Behaviour::NotListed;
    b->_lateUpdateIndex = Behaviour::NotListed;
}

void SceneHost::CompactLists() {
    if (_removedFromLists < 256 && _removedFromLists * 4 < _updates.size() + _lateUpdates.size()) {
        return;
    }
    auto compact = [](std::vector<Behaviour*>& list, size_t Behaviour::*index) {
        size_t w = 0;
        for (Behaviour* b : list) {
            if (b != nullptr) {
                b->*index = w;
                list[w++] = b;
            }
        }
        list.resize(w);
    };
    compact(_updates, &Behaviour::_updateIndex);
    compact(_lateUpdates, &Behaviour::_lateUpdateIndex);
    _removedFromLists = 0;
}

void SceneHost::RunStarts() {
    std::vector<ObjectHandle> pending;
    pending.swap(_pendingStart);
    for (ObjectHandle h : pending) {
        auto* b = dynamic_cast<Behaviour*>(Object::Resolve(h));
        if (b == nullptr) {
            continue;
        }
        b->_startQueued = false;
        if (b->_activeAndEnabled && !b->_started) {
            b->_started = true;
            Guard("Start", b, [b] { b->Start(); });
        }
    }
}

void SceneHost::RunUpdates(bool late) {
    std::vector<Behaviour*>& list = late ? _lateUpdates : _updates;
    size_t n = list.size(); // behaviours created during the pass start next frame anyway
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b == nullptr || !b->_started || !b->_activeAndEnabled) {
            continue;
        }
        if (late) {
            Guard("LateUpdate", b, [b] { b->LateUpdate(); });
        } else {
            Guard("Update", b, [b] { b->Update(); });
        }
        if (list[i] != b) {
            continue; // destroyed inside its own hook
        }
        bool keep = late ? b->_hasLateUpdate : b->_hasUpdate;
        if (!keep) {
            list[i] = nullptr;
            (late ? b->_lateUpdateIndex : b->_updateIndex) = Behaviour::NotListed;
            ++_removedFromLists;
        }
    }
}

// ---- destruction -----------------------------------------------------------

void SceneHost::RequestDestroy(Object* target) {
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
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
    for (int pass = 0; pass < 64 && !_pendingDestroy.empty(); ++pass) {
        std::vector<ObjectHandle> batch;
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
    if (c->_awoken && !c->_destroyed) {
        c->_destroyed = true;
        Guard("OnDestroy", c, [c] { c->OnDestroy(); });
        if (!Object::IsAlive(handle)) {
            return;
        }
    }
    auto& list = c->_object->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        owned.reset();
    }
}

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
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->_awoken && !c->_destroyed) {
                c->_destroyed = true;
                Guard("OnDestroy", c, [c] { c->OnDestroy(); });
            }
        }
    }
    root = static_cast<SceneObject*>(Object::Resolve(rootHandle));
    if (root == nullptr) {
        return;
    }
    // Unlink, then free children before parents.
    if (Transform* p = root->_transform->_parent) {
        auto& siblings = p->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), root->_transform));
        root->_transform->_parent = nullptr;
    } else {
        RemoveFromScene(root);
    }
    tree.clear();
    root->ForEachInTree([&](SceneObject& o) { tree.push_back(o.Handle()); });
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        auto* o = static_cast<SceneObject*>(Object::Resolve(*it));
        if (o == nullptr) {
            continue;
        }
        o->_transform->_children.clear();
        size_t index = o->_hostIndex;
        std::unique_ptr<SceneObject> owned = std::move(_objects[index]);
        if (index + 1 != _objects.size()) {
            _objects[index] = std::move(_objects.back());
            _objects[index]->_hostIndex = index;
        }
        _objects.pop_back();
        owned.reset();
    }
}

// ---- frame -----------------------------------------------------------------

void SceneHost::Frame(double unscaledDelta) {
    _inFrame = true;
    Time::Advance(unscaledDelta);
    _routines.SetClock(Time::TimeSinceStart(), Time::UnscaledTime(), Time::FrameCount());
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Physics);
    RunStarts();
    RunUpdates(false);
    _routines.Tick();
    RunPhase(FramePhase::Animation);
    RunUpdates(true);
    RunPhase(FramePhase::Tweens);
    RunDestroys();
    RunPhase(FramePhase::EndOfFrame);
    RunSceneLoads();
    RunDestroys();
    CompactLists();
    RunPhase(FramePhase::Render);
    RunPhase(FramePhase::Audio);
    _inFrame = false;
}

// ---- scenes ----------------------------------------------------------------

void SceneLoadOperation::Complete(std::string error) {
    _error = std::move(error);
    _done = true;
    if (_error.empty()) {
        _progress = 1.0f;
    }
    OnCompleted.Raise(*this);
}

std::shared_ptr<SceneLoadOperation> SceneHost::LoadScene(const std::string& name) {
    if (_source == nullptr) {
        throw std::runtime_error("Scene '" + name + "' cannot be loaded: no scene source is set.");
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->_name = name;
    op->_prepared = _source->Prepare(name); // throws when it cannot
    if (!_inFrame) {
        std::string error = SwapScene(name, std::move(op->_prepared));
        if (!error.empty()) {
            throw std::runtime_error(error);
        }
        op->Complete({});
        return op;
    }
    // Only one scene can follow this frame; the one asked for last wins, and the one it
    // displaces must not be left waiting for a swap that never comes.
    if (auto replaced = std::exchange(_pendingLoad, op)) {
        replaced->Complete("Scene '" + replaced->_name + "' was not loaded: a later load of '" + name +
                           "' in the same frame replaced it.");
    }
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneHost::LoadSceneAsync(const std::string& name) {
    if (_source == nullptr) {
        throw std::runtime_error("Scene '" + name + "' cannot be loaded: no scene source is set.");
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->_name = name;
    op->_prepared = _source->Prepare(name); // throws when it cannot
    _asyncLoads.push_back(op);
    return op;
}

void SceneHost::RunSceneLoads() {
    if (auto op = std::move(_pendingLoad)) {
        op->Complete(SwapScene(op->_name, std::move(op->_prepared)));
    }
    AdvanceAsyncLoads();
}

void SceneHost::AdvanceAsyncLoads() {
    if (_asyncLoads.empty()) {
        return;
    }
    // Loads run one after the other, like a queue.
    auto op = _asyncLoads.front();
    op->_progress = 0.9f;
    if (op->_allowActivation) {
        _asyncLoads.erase(_asyncLoads.begin());
        op->Complete(SwapScene(op->_name, std::move(op->_prepared)));
    }
}

std::string SceneHost::SwapScene(const std::string& name, std::unique_ptr<PreparedScene> prepared) {
    OnSceneUnloading.Raise(*_active);
    for (int pass = 0; pass < 8 && !_active->_roots.empty(); ++pass) {
        while (!_active->_roots.empty()) {
            DestroyObjectTree(_active->_roots.back());
        }
    }
    _active->_name = name;
    std::string error;
    if (prepared) {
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
