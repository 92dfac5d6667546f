#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Cloner.h"
#include "platform/reflect/Fields.h"

#include <benchmark/benchmark.h>

using namespace Platform;

namespace {

// Overrides Update so it stays on the frame list, but does nothing observable.
class Idle : public Behaviour {
protected:
    // Handing the pointer to DoNotOptimize keeps the body from being empty to the compiler.
    void Update() override { benchmark::DoNotOptimize(this); }
};

class Waiter : public Behaviour {};

// Never finishes. At 1/60 s a frame, a wait of 1e9 seconds lasts about 6e10 frames, so during a
// run every routine stays in its wait and the frames measure pure waiting.
Routine WaitForever() {
    for (;;) {
        co_await Wait::Seconds(1e9);
    }
}

void BM_IdleBehavioursFrame(benchmark::State& state) {
    SceneHost host;
    for (int64_t i = 0; i < state.range(0); ++i) {
        SceneObject::Create("Idle")->AddComponent<Idle>();
    }
    host.Frame(1.0 / 60); // Starts and the first-frame list pruning happen here
    for (auto _ : state) {
        host.Frame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IdleBehavioursFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WaitingRoutinesFrame(benchmark::State& state) {
    SceneHost host;
    auto* owner = SceneObject::Create("Waiter")->AddComponent<Waiter>();
    for (int64_t i = 0; i < state.range(0); ++i) {
        // One behaviour owns all the routines, so the count of routines grows while the count of
        // objects stays at one.
        owner->StartRoutine(WaitForever());
    }
    // Keeps the cost of the first frame after the routines start out of the timed loop.
    host.Frame(1.0 / 60);
    for (auto _ : state) {
        host.Frame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WaitingRoutinesFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Chases like an enemy: renews a destination every frame, and now and then stands
// for half a second, so the scheduler holds a mix of frame and timed waits.
Routine Chase(int64_t* counter, int seed) {
    for (int i = seed;; ++i) {
        ++*counter;
        co_await Wait::Frame();
        if (i % 40 == 0) {
            co_await Wait::Seconds(0.5);
        }
    }
}

void BM_ResumeFrameRoutines(benchmark::State& state) {
    SceneHost host;
    std::vector<int64_t> counters(static_cast<size_t>(state.range(0)));
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* owner = SceneObject::Create("Chaser")->AddComponent<Waiter>();
        owner->StartRoutine(Chase(&counters[static_cast<size_t>(i)], static_cast<int>(i * 7)));
    }
    for (int i = 0; i < 60; ++i) {
        host.Frame(1.0 / 60);
    }
    for (auto _ : state) {
        host.Frame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeFrameRoutines)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Three components with a few authored fields each, one referring into the tree.
class Mover : public Behaviour {
public:
    float _speed = 3;
    glm::vec3 _direction{0, 0, 1};
    void Reflect(Fields& f) override {
        f("_speed", _speed);
        f("_direction", _direction);
    }

protected:
    void Update() override {}
};

class Health : public Behaviour {
public:
    int _health = 100;
    Ref<Transform> _center;
    void Reflect(Fields& f) override {
        f("_health", _health);
        f("_center", _center);
    }
};

class Marker : public Component {
public:
    std::string _tag = "enemy";
    void Reflect(Fields& f) override { f("_tag", _tag); }
};

// A 64-object prefab in the template scene: a root with 7 children of 8 objects each
// (the child and its 7 children), every object carrying the three components.
SceneObject* BuildPrefab(SceneHost& host) {
    // Only the root is given the template scene; the objects below it are placed through their
    // parent's transform.
    SceneObject* root = SceneObject::CreateWithTransform("Prefab", nullptr, std::make_unique<Transform>(),
                                                         &host.TemplateScene());
    std::vector<SceneObject*> all{root};
    for (int i = 0; i < 7; ++i) {
        SceneObject* branch = SceneObject::Create("Branch", root->GetTransform());
        all.push_back(branch);
        for (int j = 0; j < 7; ++j) {
            all.push_back(SceneObject::Create("Leaf", branch->GetTransform()));
        }
    }
    for (SceneObject* o : all) {
        o->AddComponent<Mover>();
        // Every object refers to the root's transform, so the references stay inside the tree that
        // is cloned.
        o->AddComponent<Health>()->_center = root->GetTransform();
        o->AddComponent<Marker>();
    }
    return root;
}

void BM_CloneTree(benchmark::State& state) {
    SceneHost host;
    SceneObject* prefab = BuildPrefab(host);
    std::vector<SceneObject*> clones;
    // The reserved capacity doubles as the batch size for the clean-up below.
    clones.reserve(16);
    for (auto _ : state) {
        clones.push_back(Cloner::Instantiate(*prefab, glm::vec3(1, 0, 1), glm::quat(1, 0, 0, 0)));
        if (clones.size() == clones.capacity()) {
            // Destruction is left out of the timing, so the figure covers instantiation alone, and
            // live clones never pile up beyond one batch.
            state.PauseTiming();
            for (SceneObject* c : clones) {
                SceneObject::DestroyImmediate(c);
            }
            // clear() keeps the capacity, so the next batch is the same size and push_back does
            // not reallocate while timed.
            clones.clear();
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CloneTree)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
