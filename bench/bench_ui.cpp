#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace Platform;

namespace {

// A chain of elements, built held as a loader builds it: nothing is laid
// out until the chain is released.
RectTransform* HeldChain(int depth) {
    SceneObject* top =
        SceneObject::CreateWithTransform("L", nullptr, std::make_unique<RectTransform>(), nullptr, true);
    Transform* parent = top->GetTransform();
    for (int i = 1; i < depth; ++i) {
        parent =
            SceneObject::CreateWithTransform("L", parent, std::make_unique<RectTransform>())->GetTransform();
    }
    return static_cast<RectTransform*>(top->GetTransform());
}

// Waking a loaded tree: each element is laid out as it wakes. The time per element
// stays flat as the chain deepens when the layout is linear in depth.
void BM_WakeDeepLayoutChain(benchmark::State& state) {
    SceneHost host;
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        RectTransform* top = HeldChain(depth);
        state.ResumeTiming();
        top->GetSceneObject()->Release();
        state.PauseTiming();
        SceneObject::DestroyImmediate(top->GetSceneObject());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * depth);
    state.SetComplexityN(depth);
}
BENCHMARK(BM_WakeDeepLayoutChain)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// One layout pass over a woken chain, as a canvas does each frame.
void BM_LayoutPassDeepChain(benchmark::State& state) {
    SceneHost host;
    const int depth = static_cast<int>(state.range(0));
    RectTransform* top = HeldChain(depth);
    top->GetSceneObject()->Release();
    float width = 1000;
    for (auto _ : state) {
        width = width == 1000 ? 1001 : 1000;
        top->SetSizeDelta({width, 1000});
    }
    state.SetItemsProcessed(state.iterations() * depth);
    state.SetComplexityN(depth);
}
BENCHMARK(BM_LayoutPassDeepChain)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
