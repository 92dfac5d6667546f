// One frame of a horde chasing the hero across a large arena: the crowd update, the
// physics step and the contact reports together, at three horde sizes; and nearest
// point queries on the same mesh. Hero and enemies move as the game's do: the hero
// runs at its own speed, enemies chase slower, keep a melee stopping distance and
// start on the mesh.
#include "BenchWorkers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerListener.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace Platform;

namespace {

constexpr int PlayerLayer = 8;
constexpr int EnemyLayer = 9;
constexpr float ArenaSize = 200;
constexpr float TrackRadius = 40;
constexpr float HeroSpeed = 5;
constexpr float EnemySpeed = 3;
// Close enough for the enemy's trigger to reach the hero's capsule.
constexpr float EnemyReach = 1;

// The hero runs a wide circle, so the horde never settles: it heads for a point a
// little ahead on the circle, which also brings it back when the horde shoves it off.
// Like the game, it tells navigation where the player's attention is.
class Runner : public Behaviour {
protected:
    void Update() override {
        glm::vec3 p = GetTransform()->Position();
        NavigationWorld::Current()->SetFocus(p);
        float ahead = std::atan2(p.z, p.x) + 0.25f;
        glm::vec3 d(std::cos(ahead) * TrackRadius - p.x, 0, std::sin(ahead) * TrackRadius - p.z);
        float length = std::sqrt(d.x * d.x + d.z * d.z);
        glm::vec3 velocity = length > 1e-4f ? d / length * HeroSpeed : glm::vec3(0);
        velocity.y = -2;
        GetComponent<CharacterController>()->Move(velocity * (1.0f / 60));
    }
};

// What an enemy does every frame: renew its destination to the hero's position.
class Chaser : public Behaviour, public TriggerListener {
public:
    Transform* target = nullptr;
    NavAgent* agent = nullptr; // found once, as the enemy's AI does
    int touching = 0;
    void OnTriggerEnter(Collider&) override { ++touching; }
    void OnTriggerExit(Collider&) override { --touching; }

protected:
    void Update() override { agent->SetDestination(target->Position()); }
};

struct HordeArena {
    std::unique_ptr<SceneHost> host;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<NavigationWorld> navigation;
    Transform* hero = nullptr;

    explicit HordeArena(int agents) {
        Log::SetConsoleLevel(LogLevel::Warning);
        host = std::make_unique<SceneHost>();
        physics = std::make_unique<PhysicsWorld>();
        physics->IgnoreLayerCollision(EnemyLayer, EnemyLayer);
        navigation = std::make_unique<NavigationWorld>();
        Random::Seed(7);

        SceneObject* ground = SceneObject::Create("Ground");
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({ArenaSize, 1, ArenaSize});
        ground->AddComponent<NavMeshSurface>();
        for (int i = 0; i < 30; ++i) {
            SceneObject* o = SceneObject::Create("Obstacle");
            // Off the hero's track, so the hero is not wedged against a wall for the whole run.
            glm::vec3 at;
            do {
                at = glm::vec3(Random::Range(-90.0f, 90.0f), 1, Random::Range(-90.0f, 90.0f));
            } while (std::abs(std::hypot(at.x, at.z) - TrackRadius) < 8);
            o->GetTransform()->SetPosition(at);
            o->GetTransform()->SetEulerAngles({0, Random::Range(0.0f, 90.0f), 0});
            glm::vec3 size(Random::Range(2.0f, 8.0f), 2, Random::Range(2.0f, 8.0f));
            o->AddComponent<BoxCollider>()->SetSize(size);
            o->AddComponent<NavMeshObstacle>()->SetSize(size);
        }
        navigation->BakeScene();

        SceneObject* h = SceneObject::Create("Hero");
        h->SetLayer(PlayerLayer);
        h->GetTransform()->SetPosition({40, 0.05f, 0});
        auto* cc = h->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});
        h->AddComponent<Runner>();
        hero = h->GetTransform();

        for (int i = 0; i < agents; ++i) {
            SceneObject* e = SceneObject::Create("Enemy");
            e->SetLayer(EnemyLayer);
            float a = Random::Range(0.0f, 6.2831f);
            float r = Random::Range(20.0f, 90.0f);
            // The waves spawn on the mesh; a point inside an obstacle would leave the agent off it.
            glm::vec3 spawn(std::cos(a) * r, 0, std::sin(a) * r);
            NavMeshHit onMesh;
            if (NavMesh::SamplePosition(spawn, 10, onMesh)) {
                spawn = onMesh.position;
            }
            e->GetTransform()->SetPosition(spawn);
            auto* body = e->AddComponent<CapsuleCollider>();
            body->SetCenter({0, 1, 0});
            auto* trigger = e->AddComponent<SphereCollider>();
            trigger->SetIsTrigger(true);
            trigger->SetCenter({0, 1, 0});
            trigger->SetRadius(0.8f);
            auto* agent = e->AddComponent<NavAgent>();
            agent->SetSpeed(EnemySpeed);
            agent->SetStoppingDistance(EnemyReach);
            auto* chaser = e->AddComponent<Chaser>();
            chaser->target = hero;
            chaser->agent = agent;
        }
        // Let the front of the horde reach the hero before measuring, so the frames measured
        // hold both a packed crowd around the hero and the stream still closing in.
        for (int i = 0; i < 600; ++i) {
            host->Frame(1.0 / 60);
        }
    }

    ~HordeArena() {
        navigation.reset();
        physics.reset();
        host.reset();
    }
};

void BM_HordeFrame(benchmark::State& state) {
    HordeArena arena(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        arena.host->Frame(1.0 / 60);
    }
    state.counters["agents"] = static_cast<double>(arena.navigation->Crowd().AgentCount());
    state.counters["contacts"] = static_cast<double>(arena.physics->ContactCount());
    state.counters["far"] = static_cast<double>(arena.navigation->Crowd().FarAgentCount());
    // Seconds of frame per agent: steady or falling from one horde size to the next is what
    // "grows no worse than linearly" means.
    state.counters["perAgent"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HordeFrame)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SamplePosition(benchmark::State& state) {
    HordeArena arena(0);
    Random::Seed(3);
    NavMeshHit hit;
    int hits = 0;
    for (auto _ : state) {
        glm::vec3 p(Random::Range(-100.0f, 100.0f), Random::Range(-1.0f, 3.0f),
                    Random::Range(-100.0f, 100.0f));
        hits += NavMesh::SamplePosition(p, 4.0f, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRatio"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

// What a skill asks of the world among a horde: a sphere of radius 5 and a 100-unit ray
// through 5,000 enemy capsules. Both go through the broadphase, so each costs what lies
// near it, not what the world holds.
void BM_HordeQueries(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    SceneHost host;
    PhysicsWorld physics;
    physics.IgnoreLayerCollision(EnemyLayer, EnemyLayer);
    Random::Seed(11);
    SceneObject* ground = SceneObject::Create("Ground");
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({ArenaSize, 1, ArenaSize});
    constexpr int Enemies = 5000;
    for (int i = 0; i < Enemies; ++i) {
        SceneObject* e = SceneObject::Create("Enemy");
        e->SetLayer(EnemyLayer);
        e->GetTransform()->SetPosition({Random::Range(-90.0f, 90.0f), 0, Random::Range(-90.0f, 90.0f)});
        e->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
    }
    host.Frame(1.0 / 60);
    LayerMask enemies = LayerMask::Of(EnemyLayer);
    size_t found = 0;
    size_t hits = 0;
    for (auto _ : state) {
        glm::vec3 at(Random::Range(-80.0f, 80.0f), 1, Random::Range(-80.0f, 80.0f));
        found += Physics::OverlapSphere(at, 5, enemies).size();
        float a = Random::Range(0.0f, 6.2831f);
        hits += Physics::RaycastAll(at, {std::cos(a), 0, std::sin(a)}, 100, enemies).size();
    }
    state.counters["overlaps"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
    state.counters["rayHits"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HordeQueries)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return BenchWorkers::Main(argc, argv, true);
}
