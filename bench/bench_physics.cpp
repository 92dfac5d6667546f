// The physics world with a horde in it, as the game's enemies are built: a solid capsule
// and a trigger sphere about the same centre on each enemy's root, on a layer that ignores
// itself, over one floor with a few walls and a hero. Every enemy walks and turns every
// frame. One case times the sync of the moved colliders alone, the other the whole step
// with its contact reports; the moves themselves are not timed. --workers N shares the
// sync over a job system of that many threads; one more case times a loop handed to it.
#include "BenchWorkers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

using namespace Platform;

namespace {

constexpr int PlayerLayer = 8;
constexpr int EnemyLayer = 9;
constexpr float ArenaSize = 200;
constexpr float Frame = 1.0f / 60;
constexpr float EnemySpeed = 3;
// A fixed count of frames, after the same warm-up, so every run times the same work.
#ifdef NDEBUG
constexpr int WarmUpFrames = 60;
constexpr int MeasuredFrames = 300;
#else
constexpr int WarmUpFrames = 5;
constexpr int MeasuredFrames = 3;
#endif

struct Walker {
    Transform* transform;
    glm::vec3 pivot;
    float radius;
    float angle;
};

struct PhysicsHorde {
    SceneHost host;
    std::unique_ptr<PhysicsWorld> physics;
    std::vector<Walker> walkers;
    Transform* hero = nullptr;
    float heroAngle = 0;

    // `shared`: the sync is planned side by side on the job system (--workers).
    PhysicsHorde(int enemies, bool shared) : physics(MakeWorld(shared)) {
        Log::SetConsoleLevel(LogLevel::Warning);
        physics->IgnoreLayerCollision(EnemyLayer, EnemyLayer);
        Random::Seed(7);
        SceneObject* ground = SceneObject::Create("Ground");
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({ArenaSize, 1, ArenaSize});
        for (int i = 0; i < 30; ++i) {
            SceneObject* wall = SceneObject::Create("Wall");
            wall->GetTransform()->SetPosition(
                {Random::Range(-90.0f, 90.0f), 1, Random::Range(-90.0f, 90.0f)});
            wall->GetTransform()->SetEulerAngles({0, Random::Range(0.0f, 90.0f), 0});
            wall->AddComponent<BoxCollider>()->SetSize(
                {Random::Range(2.0f, 8.0f), 2, Random::Range(2.0f, 8.0f)});
        }
        SceneObject* h = SceneObject::Create("Hero");
        h->SetLayer(PlayerLayer);
        h->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
        hero = h->GetTransform();
        for (int i = 0; i < enemies; ++i) {
            SceneObject* e = SceneObject::Create("Enemy");
            e->SetLayer(EnemyLayer);
            auto* body = e->AddComponent<CapsuleCollider>();
            body->SetCenter({0, 0.8f, 0});
            body->SetRadius(0.45f);
            body->SetHeight(1.6f);
            auto* trigger = e->AddComponent<SphereCollider>();
            trigger->SetIsTrigger(true);
            trigger->SetCenter({0, 0.8f, 0});
            trigger->SetRadius(0.9f);
            // Small circles all over the arena, some of them round the hero's track.
            Walker w{e->GetTransform(),
                     {Random::Range(-90.0f, 90.0f), 0, Random::Range(-90.0f, 90.0f)},
                     Random::Range(2.0f, 10.0f),
                     Random::Range(0.0f, 6.2831f)};
            walkers.push_back(w);
        }
        Move();
        for (int i = 0; i < WarmUpFrames; ++i) {
            Move();
            physics->Step(Frame);
        }
    }

    static std::unique_ptr<PhysicsWorld> MakeWorld(bool shared) {
        PhysicsWorld::Settings settings;
        if (shared) {
            settings.shareSyncFrom = 0;
        }
        return std::make_unique<PhysicsWorld>(settings);
    }

    void Move() {
        heroAngle += 5 * Frame / 40;
        hero->SetPosition({std::cos(heroAngle) * 40, 0, std::sin(heroAngle) * 40});
        for (Walker& w : walkers) {
            w.angle += EnemySpeed * Frame / w.radius;
            glm::vec3 at = w.pivot + glm::vec3(std::cos(w.angle), 0, std::sin(w.angle)) * w.radius;
            w.transform->SetPositionAndRotation(at, glm::angleAxis(-w.angle, glm::vec3(0, 1, 0)));
        }
    }
};

void BM_PhysicsHordeSync(benchmark::State& state) {
    PhysicsHorde horde(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        horde.Move();
        state.ResumeTiming();
        horde.physics->SyncTransforms();
    }
}
// The second argument: 1 shares the sync's plan over the job system.
BENCHMARK(BM_PhysicsHordeSync)
    ->Args({2000, 0})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_PhysicsHordeStep(benchmark::State& state) {
    PhysicsHorde horde(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        state.PauseTiming();
        horde.Move();
        state.ResumeTiming();
        horde.physics->Step(Frame);
    }
    state.counters["contacts"] = static_cast<double>(horde.physics->ContactCount());
}
BENCHMARK(BM_PhysicsHordeStep)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return BenchWorkers::Main(argc, argv, true);
}
