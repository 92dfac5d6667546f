#include "appcore/AppCoreTypes.h"
#include "appcore/SdlServices.h"
#include "appcore/pooling/PoolingTypes.h"
#include "game/flow/GameFlowTypes.h"
#include "game/player/GamePlayerTypes.h"
#include "platform/app/Program.h"

int main(int argc, char** argv) {
    Platform::Program::Hooks hooks;
    hooks.registerTypes = [] {
        AppCore::AppCoreTypes::Register();
        AppCore::Pooling::PoolingTypes::Register();
        Game::GameFlowTypes::Register();
        Game::GamePlayerTypes::Register();
    };
    hooks.onStart = [](Platform::SceneHost&, const Platform::LaunchOptions& options) {
        if (!options.headless) {
            AppCore::SdlServices::Install(); // rumble and the system browser need the real devices
        }
    };
    return Platform::Program::Main(argc, argv, hooks);
}
