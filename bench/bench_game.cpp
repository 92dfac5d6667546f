// One frame of the real Game scene, headless (null renderer and audio, every component
// of the level live), with a horde chasing the hero: the waves keep spawning, the
// autopilot steers, the enemies punch a hero that cannot die, so the level stays in
// play. The horde is placed at once through the waves' own pool and ring.
#include "Autopilot.h"
#include "BenchWorkers.h"
#include "GameRegistration.h"
#include "game/enemies/EnemiesController.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/skills/SkillBase.h"
#include "platform/app/Engine.h"
#include "platform/app/Program.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneHost.h"
#include "platform/jobs/JobSystem.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

#ifdef NDEBUG
// Long enough for the front of the horde to reach the hero, so the frames measured hold
// both a packed crowd around it and the stream still closing in.
constexpr int WarmUpFrames = 600;
#else
constexpr int WarmUpFrames = 30;
#endif
// The autopilot starts the level and closes the first choice well within this.
constexpr int MaxFramesToPlay = 600;
// The level keeps changing as it plays (the crowd packs, skills kill, drops pile up), so a
// figure means something only over the same frames every time: a fixed count, not as many
// as the timer happens to ask for.
#ifdef NDEBUG
constexpr int MeasuredFrames = 300;
#else
constexpr int MeasuredFrames = 3;
#endif

struct GameArena {
    Platform::SceneHost host;
    Platform::JsonSceneSource source;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Autopilot> autopilot;
    Game::EnemiesController* waves = nullptr;

    explicit GameArena(int enemies, const std::vector<std::string>& skills = {}) {
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        static bool registered = false;
        if (!registered) {
            Platform::AssetLibrary::AddRoot(PATCHWORK_SOURCE_ASSETS_DIR);
            Platform::AssetLibrary::AddRoot(PATCHWORK_GENERATED_ASSETS_DIR);
            Platform::Program::RegisterEngineTypes();
            GameRegistration::Register();
            registered = true;
        }
        Platform::Random::Seed(7);
        Platform::LaunchOptions options;
        options.headless = true;
        options.workers = BenchWorkers::Asked().value_or(options.workers);
        host.SetSceneSource(&source);
        engine = std::make_unique<Platform::Engine>(host, options);
        host.LoadScene("Game");
        autopilot = std::make_unique<Autopilot>(host);
        Game::LevelManager* level = Game::LevelManager::Instance();
        level->Player()->Health()->SetHealth(1e12f);
        waves = level->EnemiesController();
        waves->SpawnHorde(enemies);
        for (int i = 0; i < WarmUpFrames; ++i) {
            host.Frame(1.0 / 60);
        }
        if (!skills.empty()) {
            // The autopilot starts the level and takes a first skill; the ones asked for
            // replace it once play runs.
            for (int i = 0; i < MaxFramesToPlay && level->CurrentLevelState() != Game::ELevelState::Gameplay;
                 ++i) {
                host.Frame(1.0 / 60);
            }
            TakeAtTheirTop(*level->Player(), skills);
        }
    }

    // Once the autopilot has closed the first choice: only these skills are active, each
    // at its last level, whatever was taken before.
    static void TakeAtTheirTop(Game::Player& hero, const std::vector<std::string>& names) {
        for (Game::SkillBase* skill : hero.GetSceneObject()->GetComponentsInChildren<Game::SkillBase>(true)) {
            bool wanted =
                std::find(names.begin(), names.end(), skill->GetSceneObject()->Name()) != names.end();
            if (!wanted) {
                skill->GetSceneObject()->SetActive(false);
                continue;
            }
            if (!skill->IsActive()) {
                skill->Activate();
            }
            while (!skill->IsMaxLevel()) {
                skill->LevelUp();
            }
        }
    }
    ~GameArena() {
        autopilot.reset();
        host.Clear();
        engine.reset();
        // The templates and settings went with the host; the next arena loads them afresh.
        Platform::PrefabLibrary::Clear();
        Platform::AssetLibrary::ClearCache();
    }
};

void Counters(benchmark::State& state, GameArena& arena) {
    state.counters["enemies"] = static_cast<double>(arena.waves->Pool()->GetActiveElements().size());
    state.counters["agents"] =
        static_cast<double>(Platform::NavigationWorld::Current()->Crowd().AgentCount());
    state.counters["contacts"] = static_cast<double>(Platform::PhysicsWorld::Current()->ContactCount());
    state.counters["workers"] = Platform::JobSystem::Current()->Workers();
    // Seconds of frame per enemy asked for: steady from one horde size to the next is
    // what "grows no worse than linearly" means.
    state.counters["perAgent"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every body part's costliest skill at its top level: the beam's ray every frame, the
// aura's contacts, the blades' sweeps, the shield's searches, the bombs' blasts.
const std::vector<std::string> CostliestSkills = {"CyklopBeam", "HumanScorchAura", "LightsableBlades",
                                                  "ShieldbearerShield", "GoblinatorBombs"};

void BM_GameFrame(benchmark::State& state) {
    GameArena arena(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        arena.host.Frame(1.0 / 60);
    }
    Counters(state, arena);
}

void BM_GameFrameAllSkills(benchmark::State& state) {
    GameArena arena(static_cast<int>(state.range(0)), CostliestSkills);
    for (auto _ : state) {
        arena.host.Frame(1.0 / 60);
    }
    Counters(state, arena);
    int active = 0;
    for (Game::SkillBase* skill :
         Game::LevelManager::Instance()->Player()->GetSceneObject()->GetComponentsInChildren<Game::SkillBase>(
             true)) {
        active += skill->IsActive() && skill->IsMaxLevel() ? 1 : 0;
    }
    state.counters["skillsAtTop"] = active;
}

#ifdef NDEBUG
BENCHMARK(BM_GameFrame)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameAllSkills)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMillisecond);
#else
// A sanitized debug build only shows that the benchmark runs; thousands of cloned
// enemies there would cost the test suite minutes for figures that mean nothing.
BENCHMARK(BM_GameFrame)->Arg(50)->Arg(200)->Iterations(MeasuredFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameAllSkills)->Arg(200)->Iterations(MeasuredFrames)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv) {
    return BenchWorkers::Main(argc, argv, false);
}
