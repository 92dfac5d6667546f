#include "GameProgram.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "platform/app/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <vector>

using Game::ELevelState;
using Game::LevelManager;

namespace {

// What a player does in one run, driven from the program's after-frame hook: start,
// pick (close) the first choice, play a while, die, and restart once.
class Scenario {
public:
    bool Step() {
        LevelManager* level = LevelManager::Instance();
        if (level == nullptr) {
            return true;
        }
        if (level != _firstLevel.Get() && _restarted) {
            return false; // the reloaded level is up: the run is complete
        }
        switch (level->CurrentLevelState()) {
        case ELevelState::Start:
            _firstLevel = level;
            level->StartLevel();
            break;
        case ELevelState::SelectionUpgrades:
            level->ResumeGameplay();
            break;
        case ELevelState::Gameplay:
            if (++_playedFrames == 30) {
                level->Player()->Health()->TakeDamage(1e6f);
            }
            break;
        case ELevelState::Lose:
        case ELevelState::Win:
            if (!_restarted && ++_loseFrames == 10) {
                _restarted = true;
                level->Restart();
            }
            break;
        }
        return true;
    }

private:
    Platform::Ref<LevelManager> _firstLevel;
    int _playedFrames = 0;
    int _loseFrames = 0;
    bool _restarted = false;
};

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

} // namespace

TEST(LevelRun, BootsStartsResumesDiesAndRestartsWithEveryEventInTheFile) {
    auto dir = std::filesystem::temp_directory_path() / ("level-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Platform::Analytics::UseFile(dir / "analytics.jsonl");
    Platform::Haptics::Reset();

    Platform::LaunchOptions options;
    options.headless = true;
    options.frames = 1200;
    options.seed = 3;
    options.eventsFile = (dir / "events.jsonl").string();
    Scenario scenario;
    Platform::Program::Hooks hooks = GameProgram::Hooks();
    hooks.afterFrame = [&scenario](Platform::SceneHost&) { return scenario.Step(); };

    Platform::LogCapture log;
    ASSERT_EQ(Platform::Program::Run(options, hooks), 0);

    std::vector<std::string> states, scenes, analytics;
    std::vector<std::string> order;
    long lastFrame = -1;
    double lastTime = -1;
    for (const auto& e : ReadLines(options.eventsFile)) {
        ASSERT_TRUE(e.contains("frame") && e.contains("time")) << e.dump();
        EXPECT_GE(e["frame"].get<long>(), lastFrame) << "lines are in frame order";
        EXPECT_GE(e["time"].get<double>(), lastTime);
        lastFrame = e["frame"];
        lastTime = e["time"];
        std::string type = e["event"];
        if (type == "levelState") {
            states.push_back(e["state"]);
            order.push_back(e["state"]);
        } else if (type == "sceneLoaded") {
            scenes.push_back(e["scene"]);
        } else if (type == "analytics") {
            analytics.push_back(e["analytics"]["status"]);
            order.push_back("analytics " + analytics.back());
        } else if (type == "heroHit" || type == "heroDeath") {
            order.push_back(type);
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Boot", "Game", "Game"}));
    EXPECT_EQ(states, (std::vector<std::string>{"Start", "Gameplay", "SelectionUpgrades", "Gameplay", "Lose",
                                                "Start"}));
    EXPECT_EQ(analytics, (std::vector<std::string>{"Start", "Fail"}));
    EXPECT_EQ(order, (std::vector<std::string>{"Start", "Gameplay", "SelectionUpgrades", "analytics Start",
                                               "Gameplay", "heroHit", "heroDeath", "Lose", "analytics Fail",
                                               "Start"}));

    // Nothing at error level beyond the configuration errors of the parts not in the scene yet.
    for (const auto& message : log.Messages(Platform::LogLevel::Error)) {
        EXPECT_NE(message.find("is not set in the scene; the level goes on without it."), std::string::npos)
            << message;
    }
    std::filesystem::remove_all(dir);
}

TEST(LevelRun, DraggingTheOnScreenJoystickTurnsTheRunningHero) {
    Platform::LaunchOptions options;
    options.headless = true;
    options.frames = 600;
    int frame = 0;
    glm::vec3 facingBefore{0}, facingAfter{0};
    Platform::Program::Hooks hooks = GameProgram::Hooks();
    hooks.afterFrame = [&](Platform::SceneHost&) {
        LevelManager* level = LevelManager::Instance();
        if (level == nullptr) {
            return true;
        }
        ++frame;
        if (level->CurrentLevelState() == ELevelState::Start) {
            level->StartLevel();
            level->ResumeGameplay();
            facingBefore = level->Player()->GetTransform()->Forward();
            frame = 0;
        } else if (frame == 5) {
            Platform::Input::ReportMouseButton(0, true, {270, 300}); // a finger lands low on the screen
        } else if (frame == 7) {
            Platform::Input::ReportMouseMoved({420, 300}); // and drags to the right
        } else if (frame == 90) {
            facingAfter = level->Player()->GetTransform()->Forward();
            Platform::Input::ReportMouseButton(0, false, {420, 300});
            return false;
        }
        return true;
    };
    ASSERT_EQ(Platform::Program::Run(options, hooks), 0);
    EXPECT_GT(facingAfter.x, 0.9f) << "the hero turned toward the drag (+x); it faced (" << facingBefore.x
                                   << ", " << facingBefore.z << ") before";
}
