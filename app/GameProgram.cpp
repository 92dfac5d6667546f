#include "GameProgram.h"

#include "Autopilot.h"
#include "GameJournal.h"
#include "GameRegistration.h"
#include "appcore/SdlServices.h"

#include <memory>

namespace {
struct RunState {
    std::unique_ptr<GameJournal> journal;
    std::unique_ptr<Autopilot> autopilot;
};
} // namespace

Platform::Program::Hooks GameProgram::Hooks() {
    auto state = std::make_shared<RunState>();
    Platform::Program::Hooks hooks;
    hooks.registerTypes = &GameRegistration::Register;
    hooks.onStart = [state](Platform::SceneHost& host, const Platform::LaunchOptions& options) {
        state->journal = std::make_unique<GameJournal>(host);
        if (options.autopilot) {
            state->autopilot = std::make_unique<Autopilot>(host);
        }
        if (!options.headless) {
            AppCore::SdlServices::Install(); // rumble and the system browser need the real devices
        }
    };
    hooks.onStop = [state] {
        state->autopilot.reset();
        state->journal.reset();
    };
    return hooks;
}
