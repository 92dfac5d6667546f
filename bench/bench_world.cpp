// One frame of a horde chasing the hero across a large arena: the crowd update, the
// physics step and the contact reports together, at three horde sizes; and nearest
// point queries on the same mesh.
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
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

// The hero runs a wide circle, so the horde never settles.
class Runner : public Behaviour {
public:
    float angle = 0;

protected:
    void Update() override {
        angle += 0.4f * (1.0f / 60);
        glm::vec3 target(std::cos(angle) * 40, 0, std::sin(angle) * 40);
        glm::vec3 delta = target - GetTransform()->Position();
        delta.y = -4.0f / 60;
        GetComponent<CharacterController>()->Move(delta);
    }
};

// What an enemy does every frame: renew its destination to the hero's position.
class Chaser : public Behaviour, public TriggerListener {
public:
    Transform* target = nullptr;
    int touching = 0;
    void OnTriggerEnter(Collider&) override { ++touching; }
    void OnTriggerExit(Collider&) override { --touching; }

protected:
    void Update() override { GetComponent<NavAgent>()->SetDestination(target->Position()); }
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
            o->GetTransform()->SetPosition({Random::Range(-90.0f, 90.0f), 1, Random::Range(-90.0f, 90.0f)});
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
            e->GetTransform()->SetPosition({std::cos(a) * r, 0, std::sin(a) * r});
            auto* body = e->AddComponent<CapsuleCollider>();
            body->SetCenter({0, 1, 0});
            auto* trigger = e->AddComponent<SphereCollider>();
            trigger->SetIsTrigger(true);
            trigger->SetCenter({0, 1, 0});
            trigger->SetRadius(0.8f);
            e->AddComponent<NavAgent>();
            e->AddComponent<Chaser>()->target = hero;
        }
        // Let the horde close in before measuring.
        for (int i = 0; i < 240; ++i) {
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

} // namespace

BENCHMARK_MAIN();
