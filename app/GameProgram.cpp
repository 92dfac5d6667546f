#include "GameProgram.h"

#include "Autopilot.h"
#include "GameJournal.h"
#include "GameRegistration.h"
#include "appcore/SdlServices.h"
#include "game/enemies/EnemiesController.h"
#include "game/flow/Cheats.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuInterface.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"

#include <memory>

namespace {
struct RunState {
    std::unique_ptr<GameJournal> journal;
    std::unique_ptr<Autopilot> autopilot;
    Platform::SceneHost* host = nullptr;
    Platform::EventToken hordeToken;
};

// Every level that loads starts with the asked number of enemies on the ring.
void PlaceHorde(int count) {
    Game::LevelManager* level = Game::LevelManager::Instance();
    Game::EnemiesController* waves = level != nullptr ? level->EnemiesController() : nullptr;
    if (waves == nullptr) {
        return;
    }
    int placed = waves->SpawnHorde(count);
    Platform::Log::Info("The horde: " + std::to_string(placed) + " of " + std::to_string(count) +
                        " enemies placed around the hero.");
}
} // namespace

Platform::Program::Hooks GameProgram::Hooks() {
    auto state = std::make_shared<RunState>();
    Platform::Program::Hooks hooks;
    hooks.registerTypes = &GameRegistration::Register;
    hooks.onStart = [state](Platform::SceneHost& host, const Platform::LaunchOptions& options) {
        state->journal = std::make_unique<GameJournal>(host);
        Game::Cheats::SetAllowed(options.cheats);
        Game::MenuInterface::SetQuitOffered(!options.headless);
        if (options.horde > 0) {
            state->host = &host;
            int count = options.horde;
            state->hordeToken =
                host.OnSceneLoaded.Subscribe([count](Platform::Scene&) { PlaceHorde(count); });
        }
        if (options.autopilot) {
            state->autopilot = std::make_unique<Autopilot>(host);
        }
        if (!options.headless) {
            AppCore::SdlServices::Install(); // rumble and the system browser need the real devices
        }
    };
    hooks.onStop = [state] {
        Game::Cheats::SetAllowed(false);
        Game::MenuInterface::SetQuitOffered(true);
        if (state->host != nullptr) {
            state->host->OnSceneLoaded.Unsubscribe(state->hordeToken);
            state->host = nullptr;
        }
        state->autopilot.reset();
        state->journal.reset();
    };
    return hooks;
}
