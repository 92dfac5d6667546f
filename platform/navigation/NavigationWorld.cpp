/*
 * Ties the baked mesh and the crowd of agents to the running scene. The constructor claims the
 * single current slot, subscribes the crowd's update and the scene-load handler, and adopts agents
 * already present. When baking on load is enabled, a scene load gathers boxes into geometry, bakes
 * them and hands the mesh to the crowd. The host and physics world are looked up once, in the
 * constructor, so this object works only with those that exist by then.
 */
#include "platform/navigation/NavigationWorld.h"

#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace Platform {

NavigationWorld::NavigationWorld() : NavigationWorld(Settings{}) {}

NavigationWorld::NavigationWorld(const Settings& settings) : _settings(settings), _crowd(settings.crowd) {
    // Throwing here leaves the existing world current, because the destructor does not run for an
    // object whose constructor throws.
    if (_current != nullptr) {
        throw std::logic_error("Only one navigation world may exist at a time.");
    }
    _current = this;
    _host = SceneHost::Current();
    _physics = PhysicsWorld::Current();
    // Just one of the two drives the crowd; using both would advance it twice.
    if (_physics != nullptr) {
        _stepToken = _physics->OnBeforeStep.Subscribe([this](float dt) { Update(dt); });
    } else if (_host != nullptr) {
        _hookId = _host->AddPhaseHook(FramePhase::Physics, [this] { Update(Time::DeltaTime()); });
    }
    if (_host != nullptr) {
        _loadToken = _host->OnSceneLoaded.Subscribe([this](Scene& scene) { OnSceneLoaded(scene); });
        AdoptSceneAgents();
    }
}

NavigationWorld::~NavigationWorld() {
    // The stored pointers may outlive what they point to, so each is used only while it is still
    // the current one.
    if (_physics != nullptr && PhysicsWorld::Current() == _physics) {
        _physics->OnBeforeStep.Unsubscribe(_stepToken);
    }
    if (_host != nullptr && SceneHost::Current() == _host) {
        // The id stays 0 when the physics world drives the updates and no phase hook was added.
        if (_hookId != 0) {
            _host->RemovePhaseHook(_hookId);
        }
        _host->OnSceneLoaded.Unsubscribe(_loadToken);
    }
    _current = nullptr;
}

// Uses the host without a null check, so it may be called only when there is one.
void NavigationWorld::AdoptSceneAgents() {
    for (SceneObject* root : _host->RootObjects()) {
        root->ForEachInTree([this](SceneObject& o) {
            for (NavAgent* a : o.GetComponents<NavAgent>()) {
                if (a->IsActiveAndEnabled()) {
                    _crowd.Add(*a);
                }
            }
        });
    }
}

void NavigationWorld::OnSceneLoaded(Scene&) {
    if (_settings.bakeOnSceneLoad) {
        BakeScene();
    }
}

void NavigationWorld::SetMesh(std::unique_ptr<NavMesh> mesh) {
    // The crowd lets go of the old mesh before it is freed.
    _crowd.SetMesh(mesh.get());
    _mesh = std::move(mesh);
}

// Ground comes from boxes under active surfaces, obstacles from the whole scene, even outside any
// surface. Without a host it returns before touching the mesh in use.
bool NavigationWorld::BakeScene() {
    if (_host == nullptr) {
        return false;
    }
    NavMeshGeometry geometry;
    const NavMeshSurface* first = nullptr;
    for (SceneObject* root : _host->RootObjects()) {
        for (NavMeshSurface* surface : root->GetComponentsInChildren<NavMeshSurface>()) {
            if (!surface->IsActiveAndEnabled()) {
                continue;
            }
            // The first active surface supplies the settings for the entire bake; those of later
            // surfaces are not read.
            first = first != nullptr ? first : surface;
            for (BoxCollider* box : surface->GetComponentsInChildren<BoxCollider>()) {
                // A trigger is not solid, and a box that shares its object with an obstacle must
                // not become ground.
                if (box->IsActiveAndEnabled() && !box->IsTrigger() &&
                    box->GetComponent<NavMeshObstacle>() == nullptr) {
                    geometry.AddBox(box->GetTransform()->LocalToWorldMatrix(), box->Center(), box->Size(),
                                    true);
                }
            }
        }
        for (NavMeshObstacle* o : root->GetComponentsInChildren<NavMeshObstacle>()) {
            if (o->IsActiveAndEnabled()) {
                // The obstacle's own center and size count here, not those of a collider beside
                // it.
                geometry.AddBox(o->GetTransform()->LocalToWorldMatrix(), o->Center(), o->Size(), false);
            }
        }
    }
    if (first == nullptr) {
        SetMesh(nullptr); // a scene without ground (a menu) has no navigation
        return false;
    }
    auto started = std::chrono::steady_clock::now();
    std::string error;
    auto mesh = NavMesh::Bake(geometry, first->BuildSettings(), &error);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!mesh) {
        Log::Error("The navigation mesh of scene '" + _host->ActiveSceneName() +
                   "' could not be baked: " + error + ".");
        // A failed bake also drops the previous mesh, so agents are not left on one that may not
        // match the scene.
        SetMesh(nullptr);
        return false;
    }
    char text[160];
    // The polygon count is read before the mesh is moved away below.
    std::snprintf(text, sizeof text, "Navigation mesh baked in %.1f ms: %d polygons.", ms,
                  mesh->PolygonCount());
    Log::Info(text);
    SetMesh(std::move(mesh));
    return true;
}

void NavigationWorld::Update(float deltaTime) {
    _crowd.Update(deltaTime);
}

} // namespace Platform
