// The program as a player starts it: the menu's settings kept across a restart, the
// quit control of a headless run, and the development keys behind --cheats.

#include "GameProgram.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerExperiences.h"
#include "platform/app/CommandLine.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Program.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/Preferences.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

using Game::ELevelState;
using Game::LevelManager;

namespace {

// Each name serves both as an object's name under SettingsPanel and as a key in the maps the tests
// compare, so the two must stay the same.
const std::vector<std::string> SettingRows{"Music", "Sound", "Vibration", "CameraShake", "DamageFlash"};

// Finds an object by its path below "Interface". The result is null when the root or the path is
// missing, so callers can tell a missing object from a hidden one.
Platform::SceneObject* MenuObject(const std::string& path) {
    Platform::SceneObject* ui = Platform::SceneObject::Find("Interface");
    Platform::Transform* t = ui != nullptr ? ui->GetTransform()->Find(path) : nullptr;
    return t != nullptr ? t->GetSceneObject() : nullptr;
}

// What the event system does with a tap on the object: each enabled click handler in order.
void Tap(Platform::SceneObject* o) {
    // The handlers are gathered before any is called, so a click that changes the object's
    // components does not disturb the loop over them. It also means that whether a handler is
    // enabled is decided before the first click runs.
    std::vector<Platform::PointerClickHandler*> handlers;
    for (const auto& c : o->Components()) {
        if (auto* h = dynamic_cast<Platform::PointerClickHandler*>(c.get()); h && c->IsActiveAndEnabled()) {
            handlers.push_back(h);
        }
    }
    for (auto* h : handlers) {
        h->OnPointerClick(Platform::PointerEventData{});
    }
}

// Gives each test a preferences file of its own, and a way to launch the menu several times
// against it.
class MenuRestart : public ::testing::Test {
protected:
    MenuRestart() {
        std::filesystem::create_directories(_dir);
        Platform::Preferences::UseFile(_dir / "preferences.json");
        // UseFile picks the file and Reload then reads it afresh, so values held from earlier
        // tests do not leak into this one.
        Platform::Preferences::Reload();
    }
    ~MenuRestart() override {
        // The order matters: the flush writes to the file in the scratch folder, so it has to come
        // before the folder is removed. The error_code overload reports a failed removal without
        // throwing, which a destructor must not do.
        Platform::Preferences::DeleteAll();
        Platform::Preferences::Flush();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    // One launch of the menu: `during` runs on its tenth frame, then the program ends.
    void Run(const std::function<void()>& during) {
        Platform::LaunchOptions options;
        options.headless = true;
        options.scene = "Menu";
        options.frames = 40;
        int frame = 0;
        Platform::Program::Hooks hooks = GameProgram::Hooks();
        hooks.afterFrame = [&](Platform::SceneHost&) {
            // By the tenth frame the menu has to be up. Returning false then ends the run well
            // before the limit of 40 frames.
            if (++frame == 10) {
                during();
                return false;
            }
            return true;
        };
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on to its own checks.
        ASSERT_EQ(Platform::Program::Run(options, hooks), 0);
    }
    // Reads the state of each toggle by row name. A missing row or toggle is left out of the map,
    // so it shows up as a difference from the expected map rather than as a crash.
    std::map<std::string, bool> Shown() {
        std::map<std::string, bool> shown;
        for (const auto& row : SettingRows) {
            Platform::SceneObject* o = MenuObject("SettingsPanel/" + row);
            if (o != nullptr && o->GetComponent<Platform::Toggle>() != nullptr) {
                shown[row] = o->GetComponent<Platform::Toggle>()->IsOn();
            }
        }
        return shown;
    }

    // Set by its initializer before the constructor's body runs, which already uses it.
    std::filesystem::path _dir =
        std::filesystem::temp_directory_path() / ("menu-restart-" + std::to_string(::getpid()));
};

// Launches the menu twice against one preferences file: the first run switches everything off, and
// the second only looks.
TEST_F(MenuRestart, EveryToggleSwitchedOffInTheMenuReadsOffAfterTheProgramStartsAgain) {
    std::map<std::string, bool> first, second;
    // Starts true so that the check fails if the callback never gets far enough to look.
    bool quitShown = true;
    Run([&] {
        Platform::SceneObject* gear = MenuObject("Settings");
        ASSERT_NE(gear, nullptr);
        Tap(gear); // opens the panel
        // Read before the taps, so it records the defaults of a first launch.
        first = Shown();
        for (const auto& row : SettingRows) {
            Tap(MenuObject("SettingsPanel/" + row));
        }
        Platform::SceneObject* quit = MenuObject("Quit");
        // A missing object counts as shown, so renaming the control fails the test instead of
        // passing it unnoticed.
        quitShown = quit == nullptr || quit->ActiveInHierarchy();
    });
    const std::map<std::string, bool> allOn{
        {"Music", true}, {"Sound", true}, {"Vibration", true}, {"CameraShake", true}, {"DamageFlash", true}};
    EXPECT_EQ(first, allOn) << "a first launch shows every setting on";
    EXPECT_FALSE(quitShown) << "a headless run offers no quit control";

    // The file as the next process finds it.
    std::ifstream in(_dir / "preferences.json");
    nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    // The stored values run in opposite directions: music and sound are kept as muted flags, so
    // off is 1, while the other three are enabled flags, so off is 0. The fallback of -1 matches
    // neither, so an absent key fails.
    EXPECT_EQ(stored.value("AudioSettingsManager.IsMusicMuted", -1), 1);
    EXPECT_EQ(stored.value("AudioSettingsManager.IsDefaultMuted", -1), 1);
    EXPECT_EQ(stored.value("AppCore.VibroManager.Enabled", -1), 0);
    EXPECT_EQ(stored.value("PatchworkHero.Comfort.CameraShake", -1), 0);
    EXPECT_EQ(stored.value("PatchworkHero.Comfort.DamageFlash", -1), 0);

    Platform::Preferences::Reload(); // a new process reads the file afresh
    // Nothing is tapped this time, not even the gear: the toggles have to show the stored values
    // without the panel being opened.
    Run([&] { second = Shown(); });
    const std::map<std::string, bool> allOff{{"Music", false},
                                             {"Sound", false},
                                             {"Vibration", false},
                                             {"CameraShake", false},
                                             {"DamageFlash", false}};
    EXPECT_EQ(second, allOff);
}

// Extra command line arguments and the number of levels one press of Space should bring.
struct CheatCase {
    const char* name;
    std::vector<std::string> args;
    int levelsGained;
};

class CheatKey : public ::testing::TestWithParam<CheatCase> {};

// Space pressed once in play: a level-up with --cheats, nothing without.
TEST_P(CheatKey, SpaceGrantsALevelOnlyWhenTheProgramWasStartedWithCheats) {
    // The arguments go through the real parser rather than straight into the options, so the
    // flag's effect is tested from the command line to the level-up.
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--headless", "--frames", "600"});
    Platform::CommandLine::Result parsed = Platform::CommandLine::Parse(args);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    // -1 means that the frame which reads the level was never reached.
    int frame = 0, before = -1, after = -1;
    Platform::Program::Hooks hooks = GameProgram::Hooks();
    hooks.afterFrame = [&](Platform::SceneHost&) {
        LevelManager* level = LevelManager::Instance();
        if (level == nullptr) {
            return true;
        }
        if (level->CurrentLevelState() == ELevelState::Start) {
            level->StartLevel();
            level->ResumeGameplay();
            // Frames are counted from the start of play, so the key is not pressed while the
            // program is still booting.
            frame = 0;
            return true;
        }
        ++frame;
        if (frame == 20) {
            // The level is read before the key goes down, so whatever the press brings counts as
            // gained.
            before = level->Player()->Experiences()->Level();
            Platform::Input::ReportKey(Platform::Key::Space, true);
        } else if (frame == 21) {
            Platform::Input::ReportKey(Platform::Key::Space, false);
        } else if (frame == 25) {
            // Read five frames after the press, which leaves the game time to handle it.
            after = level->Player()->Experiences()->Level();
            return false;
        }
        return true;
    };
    ASSERT_EQ(Platform::Program::Run(parsed.options, hooks), 0);
    // Without this, a run that never got to play would have -1 for both values, a gain of 0, and
    // would pass the case without cheats.
    ASSERT_GE(before, 0) << "the level was played";
    EXPECT_EQ(after - before, GetParam().levelsGained);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheatKey,
                         ::testing::Values(CheatCase{"WithCheats", {"--cheats"}, 1},
                                           CheatCase{"WithoutCheats", {}, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Checks the parser alone: off by default, an error when a value is attached, and named in the
// usage text.
TEST(CheatsFlag, IsASwitchThatTakesNoValueAndIsListedInTheHelp) {
    EXPECT_FALSE(Platform::CommandLine::Parse(std::vector<std::string>{}).options.cheats);
    EXPECT_FALSE(Platform::CommandLine::Parse(std::vector<std::string>{"--cheats=1"}).error.empty());
    EXPECT_NE(Platform::CommandLine::Usage("patchwork").find("--cheats"), std::string::npos);
}

} // namespace
