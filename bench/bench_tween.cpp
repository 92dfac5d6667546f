// One frame of the tweening layer with many tweens running: the time of the frame and
// the heap allocations it makes (which must be none).

#include "platform/core/SceneHost.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <glm/vec3.hpp>
#include <new>
#include <vector>

namespace {

size_t g_allocations = 0;

void* Allocate(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace Platform;

// Half float tweens, half vector tweens, all looping forever so that every frame
// advances every one of them; a spread of eases and durations like a busy scene.
struct Scene {
    explicit Scene(int count) : floats(static_cast<size_t>(count) / 2, 0.0f), vectors(count - count / 2) {
        TweenManager::Get().Reserve(static_cast<size_t>(count));
        static constexpr Ease eases[] = {Ease::Unset, Ease::Linear, Ease::OutBack, Ease::InOutSine,
                                         Ease::OutElastic};
        for (size_t i = 0; i < floats.size(); ++i) {
            float* f = &floats[i];
            Tweens::To([f] { return *f; }, [f](float v) { *f = v; }, 1.0f,
                       0.5f + 0.001f * static_cast<float>(i % 500))
                .SetEase(eases[i % 5])
                .SetLoops(-1, LoopType::Yoyo);
        }
        for (size_t i = 0; i < vectors.size(); ++i) {
            glm::vec3* v = &vectors[i];
            Tweens::To([v] { return *v; }, [v](const glm::vec3& x) { *v = x; }, glm::vec3(1, 2, 3),
                       0.7f + 0.001f * static_cast<float>(i % 500))
                .SetEase(eases[(i + 2) % 5])
                .SetLoops(-1, i % 2 ? LoopType::Restart : LoopType::Incremental)
                .SetUpdate(i % 3 == 0);
        }
    }

    SceneHost host;
    std::vector<float> floats;
    std::vector<glm::vec3> vectors;
};

void BM_TweensFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    TweenManager& tweens = TweenManager::Get();
    tweens.Update(1.0f / 60, 1.0f / 60); // every tween reads its start values once
    size_t before = g_allocations;
    for (auto _ : state) {
        tweens.Update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(scene.floats.data());
        benchmark::DoNotOptimize(scene.vectors.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweensFrame)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The same tweens driven by whole host frames: the tween phase as the game runs it.
void BM_TweensHostFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    scene.host.Frame(1.0 / 60);
    size_t before = g_allocations;
    for (auto _ : state) {
        scene.host.Frame(1.0 / 60);
        benchmark::DoNotOptimize(scene.floats.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweensHostFrame)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
