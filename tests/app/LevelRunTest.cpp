/*
 * Plays whole headless runs of the program and judges them by the level's state and by the events
 * file written along the way. Each test takes the game's own hooks and replaces the after-frame
 * one, which runs once per frame, acts on the current level and returns false to end the run
 * early. A level may not exist yet, so each hook lets frames without one pass. What must last from
 * frame to frame lives in objects or locals captured by reference, so these have to outlive the
 * call to Run. The events file is read back only after Run has returned.
 */
#include "GameProgram.h"
#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/flow/LevelManager.h"
#include "game/player/BaseHealth.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "platform/app/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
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
    // Acts on the state the level is in this frame, so the scenario follows the level instead of a
    // fixed timetable. Returns true to keep the run going and false to end it.
    bool Step() {
        LevelManager* level = LevelManager::Instance();
        if (level == nullptr) {
            return true;
        }
        // Both conditions are needed. Before the first Start frame _firstLevel is still empty and
        // differs from the level too, so without _restarted the run would end as soon as a level
        // appeared.
        if (level != _firstLevel.Get() && _restarted) {
            return false; // the reloaded level is up: the run is complete
        }
        switch (level->CurrentLevelState()) {
        case ELevelState::Start:
            // Remembered here so that the level that comes up after Restart can be told from this
            // one. That second level never gets this far, because the check above ends the run
            // first.
            _firstLevel = level;
            level->StartLevel();
            break;
        case ELevelState::SelectionUpgrades:
            // Closes a choice whenever one is open, so a later one could not stall the run either.
            level->ResumeGameplay();
            break;
        case ELevelState::Gameplay:
            // Counts only the frames spent in Gameplay, before and after the choice together.
            // Comparing with == rather than >= deals the damage once, on the thirtieth.
            if (++_playedFrames == 30) {
                level->Player()->Health()->TakeDamage(1e6f);
            }
            break;
        case ELevelState::Lose:
        case ELevelState::Win:
            // The level stays in its end state for ten frames before the restart. The flag is
            // tested first, so once it is set the counter stands still and Restart is not called
            // again.
            if (!_restarted && ++_loseFrames == 10) {
                _restarted = true;
                level->Restart();
            }
            break;
        }
        return true;
    }

private:
    // A Ref instead of a plain pointer: it reads null when its level is gone, so a new level
    // placed at the same address is not taken for the old one.
    Platform::Ref<LevelManager> _firstLevel;
    int _playedFrames = 0;
    int _loseFrames = 0;
    bool _restarted = false;
};

// Parses each line as a JSON document of its own. A blank or broken line makes parse throw, which
// fails the test, while a file that cannot be opened gives an empty list for the caller's
// comparisons to catch.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

} // namespace

// Checks one full life of the level from its events: which scenes loaded, which states it passed
// through, and how hits, analytics and state changes interleave.
TEST(LevelRun, BootsStartsResumesDiesAndRestartsWithEveryEventInTheFile) {
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    auto dir = std::filesystem::temp_directory_path() / ("level-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Platform::Analytics::UseFile(dir / "analytics.jsonl");
    Platform::Haptics::Reset();

    Platform::LaunchOptions options;
    options.headless = true;
    // An upper limit only, since the scenario ends the run sooner. If the limit were reached
    // first, Run could still return 0, and the lists below would show which events are lacking.
    options.frames = 1200;
    options.seed = 3;
    options.eventsFile = (dir / "events.jsonl").string();
    Scenario scenario;
    Platform::Program::Hooks hooks = GameProgram::Hooks();
    hooks.afterFrame = [&scenario](Platform::SceneHost&) { return scenario.Step(); };

    // Created before Run so that errors logged during start-up are captured as well.
    Platform::LogCapture log;
    ASSERT_EQ(Platform::Program::Run(options, hooks), 0);

    std::vector<std::string> states, scenes, analytics;
    std::vector<std::string> order;
    // Both start below zero so that a first line at frame 0 and time 0 passes the order checks.
    long lastFrame = -1;
    double lastTime = -1;
    for (const auto& e : ReadLines(options.eventsFile)) {
        // An assertion rather than an expectation, because the reads below use operator[] on a
        // const json, which must not be given a key that is absent.
        ASSERT_TRUE(e.contains("frame") && e.contains("time")) << e.dump();
        EXPECT_GE(e["frame"].get<long>(), lastFrame) << "lines are in frame order";
        EXPECT_GE(e["time"].get<double>(), lastTime);
        lastFrame = e["frame"];
        lastTime = e["time"];
        std::string type = e["event"];
        if (type == "levelState") {
            // States go into two lists: this one shows the level's path alone, the other how it
            // interleaves with the rest.
            states.push_back(e["state"]);
            order.push_back(e["state"]);
        } else if (type == "sceneLoaded") {
            scenes.push_back(e["scene"]);
        } else if (type == "analytics") {
            analytics.push_back(e["analytics"]["status"]);
            // The prefix tells the analytics status "Start" from the level state "Start" in the
            // combined list.
            order.push_back("analytics " + analytics.back());
        } else if (type == "heroHit" || type == "heroDeath" || type == "heroRagdolled") {
            // Other event types are passed over, so a run may write more kinds of events without
            // upsetting the order checked below.
            order.push_back(type);
        }
    }
    // The second "Game" is the reload that Restart asks for.
    EXPECT_EQ(scenes, (std::vector<std::string>{"Boot", "Game", "Game"}));
    // The closing "Start" belongs to the reloaded level, which the scenario leaves unstarted. That
    // is also why the analytics hold a single "Start".
    EXPECT_EQ(states, (std::vector<std::string>{"Start", "Gameplay", "SelectionUpgrades", "Gameplay", "Lose",
                                                "Start"}));
    EXPECT_EQ(analytics, (std::vector<std::string>{"Start", "Fail"}));
    // The hero's skills deal damage, so the first choice waits for the player: the level
    // reports that it started before the choice closes.
    EXPECT_EQ(order, (std::vector<std::string>{"Start", "Gameplay", "SelectionUpgrades", "analytics Start",
                                               "Gameplay", "heroHit", "heroDeath", "heroRagdolled", "Lose",
                                               "analytics Fail", "Start"}));

    // Nothing at error level beyond the configuration errors of the parts not in the scene yet.
    for (const auto& message : log.Messages(Platform::LogLevel::Error)) {
        EXPECT_NE(message.find("is not set in the scene; the level goes on without it."), std::string::npos)
            << message;
    }
    std::filesystem::remove_all(dir);
}

// Steers through reported mouse input instead of calling the hero, so the path from a touch to the
// hero's facing is tested as a whole.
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
            // Counting begins again when the level starts, so 45, 47 and 130 are frames of play,
            // however long booting took.
            frame = 0;
        } else if (frame == 45) {
            // The pages fade in over their first frames and take touches once shown.
            Platform::Input::ReportMouseButton(0, true, {270, 300}); // a finger lands low on the screen
        } else if (frame == 47) {
            // The move comes two frames after the press, so the finger is already down when it
            // starts to drag.
            Platform::Input::ReportMouseMoved({420, 300}); // and drags to the right
        } else if (frame == 130) {
            // Read while the finger is still held to the right, before the lift is reported.
            facingAfter = level->Player()->GetTransform()->Forward();
            Platform::Input::ReportMouseButton(0, false, {420, 300});
            return false;
        }
        return true;
    };
    ASSERT_EQ(Platform::Program::Run(options, hooks), 0);
    // For a forward vector of length one, an x above 0.9 means within about 26 degrees of +x.
    // Should the run end before frame 130, facingAfter is still zero and this fails.
    EXPECT_GT(facingAfter.x, 0.9f) << "the hero turned toward the drag (+x); it faced (" << facingBefore.x
                                   << ", " << facingBefore.z << ") before";
}

namespace {

// What a person does to move a waiting level on, or does by mistake.
enum class Gesture { Tap, TapThatWobbles, Drag, Enter, PadA, Space, HeldFromPlay };

// One gesture made in one waiting state, with the outcome it should have.
struct PersonCase {
    const char* name;
    ELevelState waitsIn; // Start, or Lose after a short play
    Gesture gesture;
    bool movesOn; // started, or reloaded into a new run
};

// Plays one gesture against the level as it waits, through the program's input, and
// notes whether the level moved on.
class Person {
public:
    explicit Person(const PersonCase& c) : _case(c) {}

    // Goes through three phases: note the first level, prepare until _step leaves -1, then send
    // one step of the gesture per frame and judge after the last. Frames without a level return
    // early and do not advance _step, so the time a reload takes without one is not counted.
    bool Step() {
        LevelManager* level = LevelManager::Instance();
        if (level == nullptr) {
            return true;
        }
        if (!_seenLevel) {
            _seenLevel = true;
            _firstLevel = level;
            // Lose cases start the level directly, so the gesture under test is first used on the
            // lost level.
            if (_case.waitsIn == ELevelState::Lose) {
                level->StartLevel();
            }
            return true;
        }
        if (_step < 0) {
            Prepare(*level);
            return true;
        }
        if (_step == 0) {
            // Noted before the first input goes out, since the gesture itself may change the
            // state.
            waitedAsAsked = level->CurrentLevelState() == _case.waitsIn;
        }
        // Steps 0 to 59 are all sent, though a gesture uses at most the first four. The rest give
        // the level time to react.
        Send(_step++);
        if (_step < StepsToWatch) {
            return true;
        }
        // Fetched again because input was sent since the first lookup. Moving on from Start means
        // the same level in another state, while moving on from Lose means a different level that
        // is back in Start.
        LevelManager* now = LevelManager::Instance();
        movedOn = _case.waitsIn == ELevelState::Start
                      ? now == _firstLevel.Get() && now->CurrentLevelState() != ELevelState::Start
                      : now != nullptr && now != _firstLevel.Get() &&
                            now->CurrentLevelState() == ELevelState::Start;
        return false;
    }

    bool waitedAsAsked = false;
    bool movedOn = false;

private:
    static constexpr int StepsToWatch = 60; // a reload takes a few frames
    static constexpr glm::vec2 Finger{270, 300};

    // Waits a few frames in Start, or plays a little and dies, before the gesture.
    void Prepare(LevelManager& level) {
        // Counts every call, including those spent on the choice. For Lose cases the fifth and
        // tenth calls must therefore fall in Gameplay: if the tenth did not, _step would stay at
        // -1 until the frame limit and waitedAsAsked would remain false.
        ++_waited;
        if (_case.waitsIn == ELevelState::Start) {
            _step = _waited >= 3 ? 0 : -1;
            return;
        }
        if (level.CurrentLevelState() == ELevelState::SelectionUpgrades) {
            level.ResumeGameplay(); // the first choice waits for the player: close it
            return;
        }
        if (level.CurrentLevelState() != ELevelState::Gameplay) {
            return;
        }
        if (_waited == 5 && _case.gesture == Gesture::HeldFromPlay) {
            // Only the press is sent here. The finger stays down through the hero's death, and
            // Send lifts it once the level is waiting.
            Platform::Input::ReportMouseButton(0, true, Finger); // steering when the hero falls
        }
        if (_waited == 10) {
            level.Player()->Health()->TakeDamage(1e6f);
            // The gesture begins on the next frame, which must find the level already in Lose.
            _step = 0;
        }
    }

    // Sends at most one stage of the gesture per frame, so that a press and its release fall in
    // different frames. Steps beyond the gesture's end do nothing.
    void Send(int step) {
        using Platform::Input;
        switch (_case.gesture) {
        case Gesture::Tap:
            Press(step, Finger, Finger);
            return;
        case Gesture::TapThatWobbles:
            // Ends about 14 units from where it began, since the root of 12² + 8² is 14.4, and
            // still has to count as a tap.
            Press(step, Finger, Finger + glm::vec2(12, -8));
            return;
        case Gesture::Drag:
            Press(step, Finger, Finger + glm::vec2(240, 0));
            return;
        case Gesture::HeldFromPlay:
            // A release with no press during the wait: the press came from Prepare, while the hero
            // was alive.
            if (step == 2) {
                Input::ReportMouseButton(0, false, Finger);
            }
            return;
        case Gesture::Enter:
        case Gesture::Space:
            // Down on step 0 and up on step 1, with step == 0 doubling as the pressed flag.
            if (step == 0 || step == 1) {
                Input::ReportKey(_case.gesture == Gesture::Enter ? Platform::Key::Return
                                                                 : Platform::Key::Space,
                                 step == 0);
            }
            return;
        case Gesture::PadA:
            // The pad is reported as connected before its button goes down in the same frame.
            if (step == 0) {
                Input::ReportGamepadConnected(true);
            }
            if (step == 0 || step == 1) {
                Input::ReportGamepadButton(Platform::GamepadButton::South, step == 0);
            }
            return;
        }
    }

    // Down, halfway, arrived, lifted, over four frames. The drag goes from x 270 through 390 to
    // 510; a plain tap sends the same events without leaving its place.
    static void Press(int step, glm::vec2 from, glm::vec2 to) {
        if (step == 0) {
            Platform::Input::ReportMouseButton(0, true, from);
        } else if (step == 1) {
            Platform::Input::ReportMouseMoved(glm::mix(from, to, 0.5f));
        } else if (step == 2) {
            Platform::Input::ReportMouseMoved(to);
        } else if (step == 3) {
            Platform::Input::ReportMouseButton(0, false, to);
        }
    }

    PersonCase _case;
    bool _seenLevel = false;
    Platform::Ref<LevelManager> _firstLevel; // reads null once a reload replaced it
    int _waited = 0;
    // -1 while preparing, then the number of the next gesture step to send.
    int _step = -1;
};

class PersonPlays : public ::testing::TestWithParam<PersonCase> {};

} // namespace

TEST_P(PersonPlays, ATapEnterOrPadAMovesTheWaitingLevelOnButADragDoesNot) {
    Platform::LaunchOptions options;
    options.headless = true;
    options.frames = 600;
    Person person(GetParam());
    Platform::Program::Hooks hooks = GameProgram::Hooks();
    hooks.afterFrame = [&person](Platform::SceneHost&) { return person.Step(); };
    ASSERT_EQ(Platform::Program::Run(options, hooks), 0);
    // Without this check, a case that expects no move would also pass if the gesture had never
    // been made, because both flags start false.
    EXPECT_TRUE(person.waitedAsAsked) << "the gesture was made while the level waited";
    EXPECT_EQ(person.movedOn, GetParam().movesOn);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonPlays,
    ::testing::Values(PersonCase{"TapStarts", ELevelState::Start, Gesture::Tap, true},
                      PersonCase{"ATapMayWobble", ELevelState::Start, Gesture::TapThatWobbles, true},
                      PersonCase{"EnterStarts", ELevelState::Start, Gesture::Enter, true},
                      PersonCase{"PadAStarts", ELevelState::Start, Gesture::PadA, true},
                      PersonCase{"ADragDoesNotStart", ELevelState::Start, Gesture::Drag, false},
                      PersonCase{"SpaceIsNotAStartKey", ELevelState::Start, Gesture::Space, false},
                      PersonCase{"TapRestarts", ELevelState::Lose, Gesture::Tap, true},
                      PersonCase{"EnterRestarts", ELevelState::Lose, Gesture::Enter, true},
                      PersonCase{"PadARestarts", ELevelState::Lose, Gesture::PadA, true},
                      PersonCase{"ADragDoesNotRestart", ELevelState::Lose, Gesture::Drag, false},
                      PersonCase{"LiftingTheSteeringFingerDoesNotRestart", ELevelState::Lose,
                                 Gesture::HeldFromPlay, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A run that starts with a horde, kills one enemy and watches its body go back.
TEST(LevelRun, AHordeRunWritesTheEnemiesSpawnsDeathAndVanishing) {
    auto dir = std::filesystem::temp_directory_path() / ("horde-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Platform::Analytics::UseFile(dir / "analytics.jsonl");
    Platform::LaunchOptions options;
    options.headless = true;
    options.frames = 400;
    options.horde = 30;
    options.eventsFile = (dir / "events.jsonl").string();
    int playing = 0;
    Platform::Program::Hooks hooks = GameProgram::Hooks();
    // Returns true on every frame, so the run lasts its full 400 frames and the body has time to
    // vanish after the kill.
    hooks.afterFrame = [&playing](Platform::SceneHost&) {
        LevelManager* level = LevelManager::Instance();
        if (level == nullptr) {
            return true;
        }
        if (level->CurrentLevelState() == ELevelState::Start) {
            level->StartLevel();
        } else if (level->CurrentLevelState() == ELevelState::SelectionUpgrades) {
            // Frames spent on a choice do not advance the counter in the next branch.
            level->ResumeGameplay();
        } else if (++playing == 10) {
            // front() needs an active enemy, which the horde provides by the tenth frame of play.
            // The expected names below rely on this one being "Enemy 0".
            Game::Enemy* first = level->EnemiesController()->Pool()->GetActiveElements().front();
            first->Health()->TakeDamage(1e6f);
        }
        return true;
    };
    Platform::LogCapture log;
    ASSERT_EQ(Platform::Program::Run(options, hooks), 0);

    int spawned = 0;
    std::vector<std::string> ends;
    for (const auto& e : ReadLines(options.eventsFile)) {
        if (e["event"] == "enemySpawned") {
            ++spawned;
            EXPECT_EQ(e["health"], 100.0);
            EXPECT_EQ(e["powerUpLevel"], 0);
            EXPECT_EQ(e["position"].size(), 3u);
        } else if (e["event"] == "enemyDied" || e["event"] == "enemyVanished") {
            ends.push_back(e["event"].get<std::string>() + " " + e["enemy"].get<std::string>());
            // Checks both directions: a death carries a position and a vanishing must not.
            EXPECT_EQ(e["event"] == "enemyDied", e.contains("position")) << e.dump();
        }
    }
    // 30 from the horde and 1 from the wave make 31. It is a lower bound because the wave may add
    // more during the run.
    EXPECT_GE(spawned, 31) << "the horde and the wave's first enemy";
    // The exact list also requires that no second enemy dies or vanishes within the 400 frames.
    EXPECT_EQ(ends, (std::vector<std::string>{"enemyDied Enemy 0", "enemyVanished Enemy 0"}));
    std::filesystem::remove_all(dir);
}
