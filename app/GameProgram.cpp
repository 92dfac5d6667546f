/*
 * Builds the callbacks through which the program runs the game, all working on one shared state
 * object. The prepare hook loads a replay or opens a recording and may rewrite the launch options;
 * onStart then builds the journals, the report and the steering on the host. After each frame the
 * run is asked whether it goes on, and onStop takes the parts down in a set order. The report
 * outlives onStop, because fillReport still has to read it and frees it afterwards.
 */
#include "GameProgram.h"

#include "Autopilot.h"
#include "ContentHash.h"
#include "GameJournal.h"
#include "GameRegistration.h"
#include "GameReport.h"
#include "Replay.h"
#include "SkillJournal.h"
#include "appcore/SdlServices.h"
#include "game/enemies/EnemiesController.h"
#include "game/flow/Cheats.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuInterface.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {
// What the hooks pass to one another between calls. The host pointer stays null unless a horde was
// asked for, so onStop can tell by it whether there is a subscription to end.
struct RunState {
    std::unique_ptr<GameJournal> journal;
    std::unique_ptr<SkillJournal> skills;
    std::unique_ptr<GameReport> report;
    std::unique_ptr<Autopilot> autopilot;
    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<ReplayPlayer> replay;
    std::string contentHash;
    bool oneLife = false;
    bool untilPlayable = false;
    Platform::SceneHost* host = nullptr;
    Platform::EventToken hordeToken;
};

// Every level that loads starts with the asked number of enemies on the ring.
void PlaceHorde(int count) {
    Game::LevelManager* level = Game::LevelManager::Instance();
    Game::EnemiesController* waves = level != nullptr ? level->EnemiesController() : nullptr;
    // Covers both a scene without a level and a level without waves.
    if (waves == nullptr) {
        return;
    }
    int placed = waves->SpawnHorde(count);
    Platform::Log::Info("The horde: " + std::to_string(placed) + " of " + std::to_string(count) +
                        " enemies placed around the hero.");
}

// The program's start, as near as the program can see it: before main, with the libraries
// loaded and static objects built.
const std::chrono::steady_clock::time_point ProgramStart = std::chrono::steady_clock::now();

// The level has drawn its start page and waits for the player's press.
bool IsPlayable() {
    Game::LevelManager* level = Game::LevelManager::Instance();
    if (level == nullptr || level->Player() == nullptr ||
        level->CurrentLevelState() != Game::ELevelState::Start) {
        return false;
    }
    // ProgramStart is set before main, so this figure includes the boot and the level's loading.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - ProgramStart).count();
    std::printf("patchwork: first playable frame %.3f s after the program started\n", seconds);
    return true;
}

// With no level loaded the answer is false, so a one-life run goes on until a level reports Lose.
bool HeroHasFallen() {
    Game::LevelManager* level = Game::LevelManager::Instance();
    return level != nullptr && level->CurrentLevelState() == Game::ELevelState::Lose;
}

// Reads a replay's seed and flags, or opens the recording, before anything runs.
bool Prepare(RunState& state, Platform::LaunchOptions& options) {
    // The hash is taken only when something will use it: a replay compares it, a recording and a
    // report store it. Otherwise it stays empty.
    if (!options.replayFile.empty() || !options.recordFile.empty() || !options.reportFile.empty()) {
        state.contentHash = ContentHash::OfThisBuild();
    }
    if (!options.replayFile.empty()) {
        state.replay = std::make_unique<ReplayPlayer>();
        // Load overwrites the options with the recorded seed and flags, so it comes before the
        // recorder's header and the copies of the flags below. Recording while replaying thus
        // stores the replayed run's values.
        if (!state.replay->Load(options.replayFile, state.contentHash, options)) {
            state.replay.reset();
            return false;
        }
    }
    if (!options.recordFile.empty()) {
        state.recorder = std::make_unique<ReplayRecorder>();
        if (!state.recorder->Open(options.recordFile, options, state.contentHash)) {
            state.recorder.reset();
            return false;
        }
    }
    // The afterFrame hook gets no options and reads these copies instead. They are taken last
    // because a replay brings its own oneLife.
    state.oneLife = options.oneLife;
    state.untilPlayable = options.untilPlayable;
    return true;
}

// The report's name for who steered. The replay is asked first: loading one clears the autopilot
// flag, so the run would otherwise be called "player".
std::string Steering(const Platform::LaunchOptions& options, bool replaying) {
    if (replaying) {
        return "replay";
    }
    if (!options.autopilot) {
        return "player";
    }
    return options.randomSteering ? "random" : "autopilot";
}
} // namespace

Platform::Program::Hooks GameProgram::Hooks() {
    // RunState holds unique pointers and cannot be copied into the closures; the shared pointer
    // keeps it alive as long as one of the hooks exists.
    auto state = std::make_shared<RunState>();
    Platform::Program::Hooks hooks;
    hooks.registerTypes = &GameRegistration::Register;
    hooks.prepare = [state](Platform::LaunchOptions& options) { return Prepare(*state, options); };
    hooks.onStart = [state](Platform::SceneHost& host, const Platform::LaunchOptions& options) {
        state->journal = std::make_unique<GameJournal>(host);
        state->skills = std::make_unique<SkillJournal>(host);
        state->report = std::make_unique<GameReport>(host, Steering(options, state->replay != nullptr),
                                                     state->contentHash);
        Game::Cheats::SetAllowed(options.cheats);
        Game::MenuInterface::SetQuitOffered(!options.headless);
        if (options.horde > 0) {
            state->host = &host;
            int count = options.horde;
            // The count is captured by value, since the options are only a reference passed to
            // this call.
            state->hordeToken =
                host.OnSceneLoaded.Subscribe([count](Platform::Scene&) { PlaceHorde(count); });
        }
        // A replay takes the place of the autopilot, so the two never steer together; a recorder
        // can run beside either.
        if (state->replay) {
            state->replay->Attach(host);
        } else if (options.autopilot) {
            state->autopilot = std::make_unique<Autopilot>(host, options.randomSteering, options.seed);
        }
        if (state->recorder) {
            state->recorder->Attach(host);
        }
        if (!options.headless) {
            AppCore::SdlServices::Install(); // rumble and the system browser need the real devices
        }
    };
    hooks.afterFrame = [state](Platform::SceneHost&) {
        // The flags are tested first, so IsPlayable, which prints its line when it answers true,
        // is not even asked in an ordinary run.
        return !(state->oneLife && HeroHasFallen()) && !(state->untilPlayable && IsPlayable());
    };
    hooks.onStop = [state] {
        // These two settings are static and outlast the run, so they are set back here for
        // whatever runs next in the process.
        Game::Cheats::SetAllowed(false);
        Game::MenuInterface::SetQuitOffered(true);
        if (state->host != nullptr) {
            state->host->OnSceneLoaded.Unsubscribe(state->hordeToken);
            state->host = nullptr;
        }
        // The skills' last gathered lines go out before the report takes its figures.
        state->skills.reset();
        // Finished but kept: fillReport needs its figures.
        if (state->report) {
            state->report->Finish();
        }
        if (state->recorder) {
            state->recorder->Finish();
            state->recorder.reset();
        }
        state->replay.reset();
        state->autopilot.reset();
        state->journal.reset();
    };
    hooks.fillReport = [state](nlohmann::json& summary) {
        if (state->report) {
            state->report->Fill(summary);
            state->report.reset();
        }
    };
    return hooks;
}
