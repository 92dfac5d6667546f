#pragma once

#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/routines/RoutineScheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class SceneObject;
class Behaviour;
class Component;
class Object;
class Transform;

// Frame phases that engine systems hook into, in the order a frame runs them.
// The host itself runs the behaviour phases between them.
enum class FramePhase { Input, Physics, Animation, Tweens, EndOfFrame, Render, Audio };

// Builds a scene's objects. Prepare does the slow, fallible part (reading and
// checking content) and throws on a scene it cannot load; Instantiate creates
// the objects into the fresh scene.
class PreparedScene {
public:
    virtual ~PreparedScene() = default;
    virtual void Instantiate(Scene& target) = 0;
};

class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual std::unique_ptr<PreparedScene> Prepare(const std::string& name) = 0;
};

// One scene load, from the request until the scene is live or the load has failed.
class SceneLoadOperation {
public:
    const std::string& SceneName() const { return _name; }
    // 0 to 0.9 while loading; 0.9 while held back by the activation permission; 1 when done.
    float Progress() const { return _progress; }
    // The load has ended: the scene is live, or the load failed (see Failed).
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }

    // Raised once, when the load ends either way. The host reports failures only
    // here and in Error: whoever asked for the load decides how to tell the player.
    Event<const SceneLoadOperation&> OnCompleted;

private:
    friend class SceneHost;
    void Complete(std::string error);

    std::string _name;
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
    std::string _error;
    std::unique_ptr<PreparedScene> _prepared;
};

// Owns every scene object and runs the frame. One host is current at a time.
class SceneHost {
public:
    SceneHost();
    ~SceneHost();
    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;

    static SceneHost& Get();
    static SceneHost* Current() { return _current; }

    // One frame of `unscaledDelta` real seconds (clamped to a third of a second).
    void Frame(double unscaledDelta);
    bool InFrame() const { return _inFrame; }

    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    Scene& TemplateScene() { return *_templates; }

    RoutineScheduler& Routines() { return _routines; }

    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // Scene loading. Both kinds throw when the scene cannot be prepared (no source, an
    // unknown name, unreadable content); every later failure ends the returned
    // operation failed instead. A synchronous load swaps at the end of the current
    // frame (at once outside a frame), so no code that is running loses its objects
    // under it, and its operation ends with that swap. Outside a frame a failure while
    // the objects are created throws too (the scene is swapped in part by then); inside
    // a frame it fails the operation, as does a later synchronous load in the same
    // frame, which replaces it.
    void SetSceneSource(SceneSource* source) { _source = source; }
    SceneSource* GetSceneSource() const { return _source; }
    std::shared_ptr<SceneLoadOperation> LoadScene(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    const std::string& ActiveSceneName() const { return _active->Name(); }
    // Raised after a swap created the new scene's objects (even when that failed part way); carries it.
    Event<Scene&> OnSceneLoaded;
    // Raised before a swap destroys the active scene's objects, which are all still there.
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
    template <class F> static void Guard(const char* hook, const Component* c, F&& f);

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class Component;

    SceneObject* Adopt(std::unique_ptr<SceneObject> object);
    void RequestDestroy(Object* target);
    void DestroyNow(Object* target);
    void DestroyObjectTree(SceneObject* object);
    void DestroyComponent(Component* component);
    void RemoveFromScene(SceneObject* object);
    void AddRoot(SceneObject* object, Scene* scene);

    void Activate(Component* c);
    void Deactivate(Component* c, bool objectDeactivated);
    void Track(Behaviour* b);
    void Untrack(Behaviour* b);

    void RunPhase(FramePhase phase);
    void RunStarts();
    void RunUpdates(bool late);
    void RunDestroys();
    void RunSceneLoads();
    void AdvanceAsyncLoads();
    // Returns what went wrong while the new objects were created, or nothing.
    std::string SwapScene(const std::string& name, std::unique_ptr<PreparedScene> prepared);
    void CompactLists();

    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _templates;
    std::vector<std::unique_ptr<SceneObject>> _objects;

    std::vector<Behaviour*> _updates; // creation order; null where removed
    std::vector<Behaviour*> _lateUpdates;
    std::vector<ObjectHandle> _pendingStart;
    std::vector<ObjectHandle> _pendingDestroy;
    size_t _removedFromLists = 0;

    struct Hook {
        int id;
        FramePhase phase;
        // Shared, so a running hook stays alive even if hooks are added or removed
        // meanwhile, and calling one never copies (or allocates) its closure.
        std::shared_ptr<std::function<void()>> call;
    };
    std::vector<Hook> _hooks;
    bool _hooksRemoved = false;
    int _nextHookId = 1;

    RoutineScheduler _routines;
    SceneSource* _source = nullptr;
    std::shared_ptr<SceneLoadOperation> _pendingLoad; // a synchronous load waiting for the frame's end
    std::vector<std::shared_ptr<SceneLoadOperation>> _asyncLoads;
    bool _inFrame = false;
    bool _clearing = false;

    static inline SceneHost* _current = nullptr;
};

} // namespace Platform

#include "platform/core/Component.h"
#include "platform/core/Log.h"

#include <exception>
#include <string>

namespace Platform {
template <class F> void SceneHost::Guard(const char* hook, const Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        Log::Error(std::string(hook) + " failed" + (c ? " on '" + c->Name() + "'" : std::string()) + ": " +
                   ex.what());
    }
}
} // namespace Platform
