// A fixed horde workload that another engine runs too, so the two can be timed side by
// side: N capsule characters chase a hero that circles the arena, each one swept and
// slid through the ground, the obstacles, the hero and the rest of the horde every
// frame, each with a trigger that counts the hero coming and going. Two variants: a
// straight chase, and one that walks paths planned on the navigation mesh, a thirtieth
// of the horde planning each frame. The workload is fixed, so nothing here is tuned:
// the numbers, the random draws and their order are the workload's.
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerListener.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Platform;

namespace {

constexpr double FrameTime = 1.0 / 60;
#ifdef NDEBUG
constexpr int WarmUpFrames = 120;
constexpr int MeasuredFrames = 600;
#else
// A sanitized debug build only shows that the workload runs.
constexpr int WarmUpFrames = 5;
constexpr int MeasuredFrames = 20;
#endif

constexpr int HeroLayer = 8;
constexpr int EnemyLayer = 9;
constexpr float HeroTrack = 20;
constexpr float HeroSpeed = 5;
constexpr float EnemySpeed = 3;
constexpr float Gravity = 9.8f;
constexpr int Obstacles = 30;
constexpr int PlanPeriod = 30;
constexpr float WaypointReach = 0.5f;

// The workload's random numbers: a 31-bit linear congruential generator.
class Lcg {
public:
    double Next() {
        _s = (_s * 1103515245u + 12345u) % (1u << 31);
        return static_cast<double>(_s) / static_cast<double>(1u << 31);
    }

private:
    uint64_t _s = 12345;
};

struct Counts {
    int entries = 0;
    int exits = 0;
};

// Counts the hero entering and leaving one enemy's trigger.
class HeroCounter : public Behaviour, public TriggerListener {
public:
    Counts* counts = nullptr;
    const Collider* hero = nullptr;
    void OnTriggerEnter(Collider& other) override {
        if (&other == hero) {
            ++counts->entries;
        }
    }
    void OnTriggerExit(Collider& other) override {
        if (&other == hero) {
            ++counts->exits;
        }
    }
};

struct Chaser {
    CharacterController* body = nullptr;
    Transform* transform = nullptr;
    float verticalSpeed = 0;
    std::vector<glm::vec3> path;
    size_t next = 0;
    bool planned = false;
};

// The workload's game code, in one behaviour: place the hero, then move every enemy.
class HordeDriver : public Behaviour {
public:
    Transform* hero = nullptr;
    std::vector<Chaser> chasers;
    NavMesh* mesh = nullptr; // set in the navigation variant
    int frame = 0;
    double moveSeconds = 0; // spent in the moves, the rest of a frame is the engine's step

protected:
    void Update() override {
        auto began = std::chrono::steady_clock::now();
        float t = static_cast<float>(frame * FrameTime);
        float a = t * HeroSpeed / HeroTrack;
        hero->SetPosition({HeroTrack * std::cos(a), 1.05f, HeroTrack * std::sin(a)});
        glm::vec3 target = hero->Position();
        float dt = static_cast<float>(FrameTime);
        for (size_t i = 0; i < chasers.size(); ++i) {
            Chaser& c = chasers[i];
            glm::vec3 at = c.transform->Position();
            if (mesh != nullptr && (frame + static_cast<int>(i % PlanPeriod)) % PlanPeriod == 0) {
                c.planned = true;
                c.next = 0;
                mesh->FindPath(at, target, glm::vec3(2, 4, 2), c.path);
            }
            glm::vec3 goal = target;
            if (c.planned) {
                while (c.next < c.path.size() &&
                       std::hypot(c.path[c.next].x - at.x, c.path[c.next].z - at.z) < WaypointReach) {
                    ++c.next;
                }
                if (c.next < c.path.size()) {
                    goal = c.path[c.next];
                }
            }
            glm::vec3 to(goal.x - at.x, 0, goal.z - at.z);
            float length = std::sqrt(to.x * to.x + to.z * to.z);
            glm::vec3 velocity = length > 1e-6f ? to / length * EnemySpeed : glm::vec3(0);
            c.verticalSpeed -= Gravity * dt;
            velocity.y = c.verticalSpeed;
            c.body->Move(velocity * dt);
            if (c.body->IsGrounded()) {
                c.verticalSpeed = 0;
            }
        }
        ++frame;
        moveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
};

struct PeerArena {
    std::unique_ptr<SceneHost> host;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<NavigationWorld> navigation;
    HordeDriver* driver = nullptr;
    Counts counts;

    PeerArena(int enemies, bool navigate) {
        Log::SetConsoleLevel(LogLevel::Warning);
        host = std::make_unique<SceneHost>();
        physics = std::make_unique<PhysicsWorld>();
        // The triggers report the hero only: enemies meet neither each other nor the
        // ground in the contact reports. Their sweeps still collide with everything.
        physics->IgnoreLayerCollision(EnemyLayer, EnemyLayer);
        physics->IgnoreLayerCollision(EnemyLayer, 0);
        Lcg random;

        SceneObject* ground = SceneObject::Create("Ground");
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        ground->AddComponent<NavMeshSurface>();
        std::vector<glm::vec2> obstacles;
        while (static_cast<int>(obstacles.size()) < Obstacles) {
            float x = static_cast<float>(-95 + 190 * random.Next());
            float z = static_cast<float>(-95 + 190 * random.Next());
            if (std::abs(std::hypot(x, z) - HeroTrack) < 3) {
                continue;
            }
            obstacles.emplace_back(x, z);
            SceneObject* o = SceneObject::Create("Obstacle");
            o->GetTransform()->SetPosition({x, 1, z});
            o->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
            o->AddComponent<NavMeshObstacle>()->SetSize({2, 2, 2});
        }
        if (navigate) {
            NavigationWorld::Settings settings;
            settings.bakeOnSceneLoad = false;
            navigation = std::make_unique<NavigationWorld>(settings);
            navigation->BakeScene();
        }

        SceneObject* h = SceneObject::Create("Hero");
        h->SetLayer(HeroLayer);
        h->GetTransform()->SetPosition({HeroTrack, 1.05f, 0});
        auto* heroBody = h->AddComponent<CapsuleCollider>();
        h->AddComponent<Rigidbody>()->SetIsKinematic(true);

        SceneObject* d = SceneObject::Create("Horde");
        driver = d->AddComponent<HordeDriver>();
        driver->hero = h->GetTransform();
        driver->mesh = navigate ? navigation->Mesh() : nullptr;
        driver->chasers.reserve(static_cast<size_t>(enemies));
        for (int i = 0; i < enemies; ++i) {
            glm::vec2 at;
            for (;;) {
                double r = 30 + 60 * random.Next();
                double angle = 2 * M_PI * random.Next();
                at = glm::vec2(static_cast<float>(HeroTrack + r * std::cos(angle)),
                               static_cast<float>(r * std::sin(angle)));
                bool blocked = std::abs(at.x) > 98 || std::abs(at.y) > 98;
                for (const glm::vec2& o : obstacles) {
                    blocked = blocked || (std::abs(at.x - o.x) < 1.6f && std::abs(at.y - o.y) < 1.6f);
                }
                if (!blocked) {
                    break;
                }
            }
            SceneObject* e = SceneObject::Create("Enemy");
            e->SetLayer(EnemyLayer);
            e->GetTransform()->SetPosition({at.x, 1.02f, at.y});
            auto* body = e->AddComponent<CharacterController>();
            auto* trigger = e->AddComponent<SphereCollider>();
            trigger->SetIsTrigger(true);
            trigger->SetRadius(1);
            auto* counter = e->AddComponent<HeroCounter>();
            counter->counts = &counts;
            counter->hero = heroBody;
            Chaser& c = driver->chasers.emplace_back();
            c.body = body;
            c.transform = e->GetTransform();
            c.path.reserve(NavMesh::MaxPathPolygons);
        }
    }

    ~PeerArena() {
        navigation.reset();
        physics.reset();
        host.reset();
    }
};

void BM_PeerHorde(benchmark::State& state) {
    int enemies = static_cast<int>(state.range(0));
    bool navigate = state.range(1) != 0;
    double msPerFrame = 0;
    double share = 0;
    for (auto _ : state) {
        PeerArena arena(enemies, navigate);
        for (int i = 0; i < WarmUpFrames; ++i) {
            arena.host->Frame(FrameTime);
        }
        arena.driver->moveSeconds = 0;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < MeasuredFrames; ++i) {
            arena.host->Frame(FrameTime);
        }
        std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(wall.count() / MeasuredFrames);
        msPerFrame = wall.count() * 1000 / MeasuredFrames;
        share = arena.driver->moveSeconds / wall.count();
        std::printf("N=%d frames=%d ms_per_frame=%.3f entries=%d exits=%d\n", enemies, MeasuredFrames,
                    msPerFrame, arena.counts.entries, arena.counts.exits);
        std::fflush(stdout);
    }
    state.SetLabel(navigate ? "navigation" : "direct");
    state.counters["moveShare"] = share;
}

#ifdef NDEBUG
BENCHMARK(BM_PeerHorde)
    ->ArgsProduct({{500, 2000, 5000}, {0, 1}})
    ->ArgNames({"N", "navigate"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#else
BENCHMARK(BM_PeerHorde)
    ->ArgsProduct({{50, 200}, {0, 1}})
    ->ArgNames({"N", "navigate"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
