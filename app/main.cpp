#include "Autopilot.h"
#include "GameJournal.h"
#include "appcore/AppCoreTypes.h"
#include "appcore/SdlServices.h"
#include "appcore/pooling/PoolingTypes.h"
#include "game/flow/GameFlowTypes.h"
#include "game/player/GamePlayerTypes.h"
#include "platform/app/Program.h"

#include <memory>

int main(int argc, char** argv) {
    std::unique_ptr<GameJournal> journal;
    std::unique_ptr<Autopilot> autopilot;
    Platform::Program::Hooks hooks;
    hooks.registerTypes = [] {
        AppCore::AppCoreTypes::Register();
        AppCore::Pooling::PoolingTypes::Register();
        Game::GameFlowTypes::Register();
        Game::GamePlayerTypes::Register();
    };
    hooks.onStart = [&journal, &autopilot](Platform::SceneHost& host,
                                           const Platform::LaunchOptions& options) {
        journal = std::make_unique<GameJournal>(host);
        if (options.autopilot) {
            autopilot = std::make_unique<Autopilot>(host);
        }
        if (!options.headless) {
            AppCore::SdlServices::Install(); // rumble and the system browser need the real devices
        }
    };
    hooks.onStop = [&journal, &autopilot] {
        autopilot.reset();
        journal.reset();
    };
    return Platform::Program::Main(argc, argv, hooks);
}
