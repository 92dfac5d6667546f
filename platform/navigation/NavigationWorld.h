#pragma once

#include "platform/core/Event.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"

#include <memory>

namespace Platform {

class PhysicsWorld;
class Scene;
class SceneHost;

// Navigation of the running scene host: the baked mesh and the crowd of agents. A
// program (or test) creates it after its scene host. Each loaded scene's ground is
// baked when the scene loads; tests can bake on demand. The crowd moves its agents
// at the start of the physics phase, before the physics step (through the physics
// world's OnBeforeStep when one exists; otherwise in a physics-phase hook of its own,
// which runs before any physics world created later), so colliders on agents are
// tested where the agents now stand.
class NavigationWorld {
public:
    struct Settings {
        NavCrowd::Settings crowd;
        bool bakeOnSceneLoad = true;
    };

    NavigationWorld();
    explicit NavigationWorld(const Settings& settings);
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    static NavigationWorld* Current() { return _current; }

    // Bakes the active scene's ground surfaces and obstacles and puts the mesh in use.
    // Logs the time it took; false (with an error logged) when nothing could be baked.
    bool BakeScene();
    // Puts a mesh in use (null removes it); agents are carried over to it.
    void SetMesh(std::unique_ptr<NavMesh> mesh);
    NavMesh* Mesh() const { return _mesh.get(); }
    NavCrowd& Crowd() { return _crowd; }

    // The point of interest, usually the hero, set each frame by the game: agents far
    // from it move less often (see NavCrowd). Without one everyone moves every frame.
    void SetFocus(const glm::vec3& focus) { _crowd.SetFocus(focus); }
    void ClearFocus() { _crowd.ClearFocus(); }

    void Update(float deltaTime);

private:
    void OnSceneLoaded(Scene& scene);
    void AdoptSceneAgents();

    Settings _settings;
    std::unique_ptr<NavMesh> _mesh;
    NavCrowd _crowd;
    SceneHost* _host = nullptr;
    PhysicsWorld* _physics = nullptr;
    int _hookId = 0;
    EventToken _stepToken;
    EventToken _loadToken;

    static inline NavigationWorld* _current = nullptr;
};

} // namespace Platform
