// What a horde costs in memory: the real Game scene, headless, before and after the
// waves place N enemies through their own pool and ring. Counters per enemy: the C++ heap
// the program holds (every operator new and delete of this program is counted, at the
// allocator's real size), and the resident set, which also holds the physics and
// navigation libraries' own allocations. The resident figure of a later case is low when
// an earlier case's freed memory is reused; the heap figure is exact in any order. The
// level's pool already holds its first few clones, so small hordes read low.
#include "GameRegistration.h"
#include "game/enemies/EnemiesController.h"
#include "game/flow/LevelManager.h"
#include "game/level/IHealthBarFactory.h"
#include "game/level/IHealthBarView.h"
#include "platform/app/Engine.h"
#include "platform/app/Program.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneHost.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <new>
#include <string>

namespace {
std::atomic<long long> liveHeap{0};

void* Allocate(std::size_t size, std::size_t alignment) {
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size == 0 ? 1 : size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    liveHeap.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void Release(void* p) noexcept {
    if (p != nullptr) {
        liveHeap.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
        std::free(p);
    }
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, static_cast<std::size_t>(alignment));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return operator new(size, alignment, std::nothrow);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}

namespace {

// Resident bytes of this process, from the kernel's own count.
long long ResidentBytes() {
    long long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * 4096;
}

// Heap and resident growth of `place(count)` in a freshly loaded Game scene, headless.
template <class Place> void MeasureInGame(benchmark::State& state, const char* perName, Place place) {
    const int count = static_cast<int>(state.range(0));
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    static bool registered = false;
    if (!registered) {
        Platform::AssetLibrary::AddRoot(PATCHWORK_SOURCE_ASSETS_DIR);
        Platform::AssetLibrary::AddRoot(PATCHWORK_GENERATED_ASSETS_DIR);
        Platform::Program::RegisterEngineTypes();
        GameRegistration::Register();
        registered = true;
    }
    long long heap = 0, resident = 0;
    for (auto _ : state) {
        Platform::Random::Seed(7);
        Platform::SceneHost host;
        Platform::JsonSceneSource source;
        Platform::LaunchOptions options;
        options.headless = true;
        host.SetSceneSource(&source);
        auto engine = std::make_unique<Platform::Engine>(host, options);
        host.LoadScene("Game");
        host.Frame(1.0 / 60);
        long long heapBefore = liveHeap.load();
        long long residentBefore = ResidentBytes();
        place(count);
        host.Frame(1.0 / 60);
        heap = liveHeap.load() - heapBefore;
        resident = ResidentBytes() - residentBefore;
        host.Clear();
        engine.reset();
        Platform::PrefabLibrary::Clear();
        Platform::AssetLibrary::ClearCache();
    }
    state.counters[std::string("heapPer") + perName] = static_cast<double>(heap) / count;
    state.counters[std::string("residentPer") + perName] = static_cast<double>(resident) / count;
    state.counters["heapMB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
}

void BM_HordeMemory(benchmark::State& state) {
    MeasureInGame(state, "Enemy",
                  [](int count) { Game::LevelManager::Instance()->EnemiesController()->SpawnHorde(count); });
}

// The share of one enemy's bytes that its health bar takes: the bars alone, as the
// interface makes them for enemies, hidden again as a new enemy's is.
void BM_HealthBarMemory(benchmark::State& state) {
    MeasureInGame(state, "Bar", [](int count) {
        Game::IHealthBarFactory* bars = Game::LevelManager::Instance()->HealthBars();
        for (int i = 0; i < count; ++i) {
            if (Game::IHealthBarView* bar = bars->SpawnHealthBar()) {
                bar->Hide();
            }
        }
    });
}

#ifdef NDEBUG
BENCHMARK(BM_HordeMemory)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HealthBarMemory)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
#else
// The sanitized test build only shows that the cases run.
BENCHMARK(BM_HordeMemory)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HealthBarMemory)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
