#pragma once

#include "platform/core/BehaviourSchedule.h"
#include "platform/core/Event.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/FramePhase.h"
#include "platform/core/HookGuard.h"
#include "platform/core/PhaseHooks.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoadOperation.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneSource.h"
#include "platform/routines/RoutineScheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class SceneObject;
class Behaviour;
class Component;
class Object;
class Transform;

// Owns every scene object and the scenes that hold them, and the parts that run the
// frame and load scenes. One host is current at a time.
class SceneHost {
public:
    // Teardown hooks may create objects again; a clear or a scene swap gives up after
    // this many rounds rather than loop on content that always makes more.
    static constexpr int MaxTeardownPasses = 8;
    // OnDestroy hooks may destroy more; the deferred destroys of a frame drain at most
    // this many rounds.
    static constexpr int MaxDestroyPasses = 64;

    SceneHost();
    ~SceneHost();
    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;

    static SceneHost& Get();
    static SceneHost* Current() { return _current; }

    // One frame of `unscaledDelta` real seconds (clamped to a third of a second).
    void Frame(double unscaledDelta) { _frame.Run(unscaledDelta); }
    bool InFrame() const { return _frame.InFrame(); }

    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    Scene& TemplateScene() { return *_templates; }

    RoutineScheduler& Routines() { return _routines; }

    int AddPhaseHook(FramePhase phase, std::function<void()> hook) {
        return _hooks.Add(phase, std::move(hook));
    }
    void RemovePhaseHook(int id) { _hooks.Remove(id); }

    // Scene loading; SceneLoader says when each kind swaps and how it fails.
    void SetSceneSource(SceneSource* source) { _loader.SetSource(source); }
    SceneSource* GetSceneSource() const { return _loader.Source(); }
    std::shared_ptr<SceneLoadOperation> LoadScene(const std::string& name) { return _loader.Load(name); }
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name) {
        return _loader.LoadAsync(name);
    }
    const std::string& ActiveSceneName() const { return _active->Name(); }
    // Raised after a swap has created the new scene's objects (even if that failed
    // part way); listeners may read and add to the scene.
    Event<Scene&> OnSceneLoaded;
    // Raised before a swap destroys the active scene's objects, which listeners may
    // still read.
    Event<Scene&> OnSceneUnloading;
    // Raised once as the host goes away, after its objects are gone: systems tied to
    // this host let go of it here.
    Event<> OnShutdown;

    // Every scene object in the loaded and persistent scenes, roots in order.
    std::vector<SceneObject*> RootObjects() const;
    size_t ObjectCount() const { return _objects.size(); }
    size_t BehaviourCount() const;

    // Destroys every object, templates included (tests and shutdown).
    void Clear();

    static void SetObjectScene(SceneObject& object, Scene* scene);

    // Runs a hook, logging instead of propagating anything it throws.
    template <class F> static void Guard(const char* hook, const Component* c, F&& f) {
        HookGuard::Run(hook, c, std::forward<F>(f));
    }

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class Component;
    friend class SceneLoader;

    SceneObject* Adopt(std::unique_ptr<SceneObject> object);
    void RequestDestroy(Object* target);
    void RunDestroys();
    void DestroyNow(Object* target);
    void DestroyObjectTree(SceneObject* object);
    void DestroyComponent(Component* component);
    void RemoveFromScene(SceneObject* object);
    void AddRoot(SceneObject* object, Scene* scene);

    void Activate(Component* c);
    void Deactivate(Component* c, bool objectDeactivated);
    void Untrack(Behaviour* b) { _behaviours.Untrack(b); }

    // Replaces the active scene's objects with the prepared ones. Returns what went
    // wrong while the new objects were created, or nothing.
    std::string SwapScene(const std::string& name, std::unique_ptr<PreparedScene> prepared);

    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _templates;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<ObjectHandle> _pendingDestroy;

    RoutineScheduler _routines;
    BehaviourSchedule _behaviours;
    PhaseHooks _hooks;
    SceneLoader _loader;
    FrameLoop _frame;

    static inline SceneHost* _current = nullptr;
};

} // namespace Platform
