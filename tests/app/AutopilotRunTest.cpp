/*
 * Plays the game program from start to finish inside the test process and judges each run by what
 * it leaves behind: its exit code, event file, recording, report, log or printed output. The
 * fixture gives a test its own folder, prepares launch options and wraps the game's after-frame
 * hook, so a test can press keys, hurt the hero or end the run between frames. The determinism and
 * replay tests compare event files line by line, since the same seed or the same recorded input
 * must lead to the same events. The report tests check the report against the event file or
 * against moments the test noted itself. A refused replay shows as exit code 1 with an error in
 * the log.
 */
#include "GameProgram.h"
#include "game/flow/LevelManager.h"
#include "game/player/BaseHealth.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/app/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A run of the real program on the shipped content, headless, with its files in a scratch
// folder; `script` runs after every frame, before the game's own check.
class ProgramRun : public ::testing::Test {
protected:
    // The process id and the test name keep test processes that run at the same time out of each
    // other's files. The name of a parameterized test contains a slash, as in
    // "PlayTheRecordedRunAgainLineForLine/TheAutopilot", so the path gains one more level and
    // needs create_directories rather than create_directory.
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("autopilot-run-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
        // Analytics and haptics are reached through static calls, so they are set up again before
        // each test instead of carrying over from the one before in the same process.
        Platform::Analytics::UseFile(_dir / "analytics.jsonl");
        Platform::Haptics::Reset();
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::string File(const std::string& name) const { return (_dir / name).string(); }

    static Platform::LaunchOptions Autopilot(uint64_t seed, double seconds) {
        Platform::LaunchOptions options;
        options.headless = true;
        options.autopilot = true;
        options.seed = seed;
        options.seedGiven = true;
        options.seconds = seconds;
        return options;
    }

    // Returns the program's exit code. The script has no say in how long the run lasts: the
    // wrapped hook still returns the game's own answer. Without a script the game's hooks are used
    // untouched.
    int Run(const Platform::LaunchOptions& options, std::function<void()> script = nullptr) {
        Platform::Program::Hooks hooks = GameProgram::Hooks();
        if (script) {
            // The game's hook is copied out before afterFrame is overwritten; calling
            // hooks.afterFrame from inside the new lambda would not reach the game's check any
            // more.
            auto game = hooks.afterFrame;
            hooks.afterFrame = [script, game](Platform::SceneHost& host) {
                script();
                return game(host);
            };
        }
        return Platform::Program::Run(options, hooks);
    }

    // As Run, but the run also ends as soon as `keepGoing` says so after a frame.
    int RunWhile(const Platform::LaunchOptions& options, std::function<bool()> keepGoing) {
        Platform::Program::Hooks hooks = GameProgram::Hooks();
        auto game = hooks.afterFrame;
        // Returning false ends the run. When keepGoing says false, the short circuit also skips
        // the game's own check for that last frame.
        hooks.afterFrame = [keepGoing, game](Platform::SceneHost& host) { return keepGoing() && game(host); };
        return Platform::Program::Run(options, hooks);
    }

    // A file that cannot be opened gives an empty list, not a failure. Two missing files would
    // therefore compare equal, which is why the comparing tests first demand a minimum number of
    // lines.
    static std::vector<std::string> Lines(const std::string& file) {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // With exceptions turned off, a missing or malformed file gives a discarded value, for which
    // is_object() is false. Tests can assert on that instead of being cut off by a throw.
    static nlohmann::json Json(const std::string& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in, nullptr, false);
    }

    // The first line where two event files part, for a message that shows it.
    static std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
        for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            std::string left = i < a.size() ? a[i] : "(none)";
            std::string right = i < b.size() ? b[i] : "(none)";
            if (left != right) {
                return "line " + std::to_string(i + 1) + ":\n  " + left + "\n  " + right;
            }
        }
        return "none";
    }

    std::filesystem::path _dir;
};

} // namespace

TEST_F(ProgramRun, ASeededAutopilotMinuteWritesTheSameEventFileTwiceAndAnotherSeedDiffers) {
    // Another seed shows in its first seconds already; a shorter run of it keeps the test quick.
    constexpr double OtherSeedSeconds = 15;
    std::vector<std::vector<std::string>> files;
    // The first entry spells out the pair type and the other two take it from there. Runs 0 and 1
    // are the identical pair, run 2 is the other seed.
    for (auto [seed, seconds] : {std::pair<uint64_t, double>{5, 60}, {5, 60}, {6, OtherSeedSeconds}}) {
        Platform::LaunchOptions options = Autopilot(seed, seconds);
        options.horde = 30; // enemies around the hero from the start, so the steering has work
        // The list grows after each run, so its size numbers the files 0, 1 and 2 and no run
        // writes over an earlier one.
        options.eventsFile = File("events-" + std::to_string(files.size()) + ".jsonl");
        ASSERT_EQ(Run(options), 0);
        files.push_back(Lines(options.eventsFile));
    }
    // Guards the comparison below, which two empty files would pass.
    ASSERT_GT(files[0].size(), 100u) << "a minute of play writes a lot";
    EXPECT_TRUE(files[0] == files[1]) << "first difference at " << FirstDifference(files[0], files[1]);
    // The other seed played 15 seconds against 60, so the whole files would differ by length
    // alone. Cutting the first run to its events up to 15 seconds makes the difference below say
    // something about the seed.
    std::vector<std::string> sameStretch;
    for (const std::string& line : files[0]) {
        if (nlohmann::json::parse(line)["time"].get<double>() <= OtherSeedSeconds) {
            sameStretch.push_back(line);
        }
    }
    EXPECT_FALSE(sameStretch == files[2]) << "another seed plays another game";
}

TEST_F(ProgramRun, ASeededRunWritesTheSameEventFileOnOneThreadAsOnFour) {
    // A horde large enough that each frame's poses are shared out in several ranges.
    constexpr int Horde = 200;
    std::vector<std::vector<std::string>> files;
    // The highest count seen on any frame of the four-worker run. It proves that the work really
    // was split, which the event files cannot show.
    size_t mostSampledAhead = 0;
    for (int workers : {1, 4}) {
        Platform::LaunchOptions options = Autopilot(3, 60);
        options.horde = Horde;
        options.workers = workers;
        options.eventsFile = File("events-" + std::to_string(workers) + ".jsonl");
        ASSERT_EQ(Run(options,
                      [&] {
                          // Frames on which there is no animation system yet are passed over.
                          if (Platform::AnimationSystem* animation = Platform::AnimationSystem::Existing()) {
                              if (workers > 1) {
                                  mostSampledAhead =
                                      std::max(mostSampledAhead, animation->PosesSampledAhead());
                              } else {
                                  // With a single worker nothing may be sampled ahead on any
                                  // frame, so this run is the plain sequential reference for the
                                  // other.
                                  EXPECT_EQ(animation->PosesSampledAhead(), 0u);
                              }
                          }
                      }),
                  0);
        files.push_back(Lines(options.eventsFile));
    }
    // Without this check the test could pass with four workers that never shared a frame's poses,
    // having compared two sequential runs.
    EXPECT_GT(mostSampledAhead, Platform::AnimationSystem::SampleGrain) << "the poses were never shared out";
    ASSERT_GT(files[0].size(), 100u) << "a minute of play writes a lot";
    EXPECT_TRUE(files[0] == files[1]) << "first difference at " << FirstDifference(files[0], files[1]);
}

namespace {
// A person's few seconds: Enter starts, a finger drags the joystick around, a key
// picks an upgrade if one is offered, and the finger lets go.
void PersonScript() {
    using Platform::Input;
    // Input is tied to frame numbers, not to real time, so it lands at the same point of the run
    // however fast the machine is.
    long frame = Platform::Time::FrameCount();
    if (frame == 20) {
        Input::ReportKey(Platform::Key::Return, true);
    } else if (frame == 21) {
        Input::ReportKey(Platform::Key::Return, false);
    } else if (frame == 80) {
        Input::ReportMouseButton(0, true, {270, 300});
    } else if (frame > 80 && frame < 400 && frame % 10 == 0) {
        // Every tenth frame moves the finger 0.5 radians along a circle of radius 120 around the
        // point where it went down. At frame 90 the angle is 4.5, which puts it near (244.7,
        // 182.7). The 31 moves up to frame 390 make a little over two turns.
        float angle = static_cast<float>(frame) * 0.05f;
        Input::ReportMouseMoved({270 + 120 * std::cos(angle), 300 + 120 * std::sin(angle)});
    } else if (frame == 400) {
        Input::ReportMouseButton(0, false, {270, 300});
    } else if (frame == 420 || frame == 421) {
        // One branch for press and release: the comparison is true on frame 420 and false on 421.
        Input::ReportKey(Platform::Key::Alpha1, frame == 420);
    } else if (frame == 430) {
        Input::ReportGamepadConnected(true);
        // No later frame reports the stick again, so it is left tilted for the rest of the run.
        Input::ReportLeftStick({0.9f, -0.3f});
    }
}
} // namespace

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores. When autopilot is false, PersonScript supplies the input.
struct ReplayCase {
    const char* name;
    bool autopilot;
    double seconds;
};

// ProgramRun is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Replays : public ProgramRun, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(Replays, PlayTheRecordedRunAgainLineForLine) {
    const ReplayCase& c = GetParam();
    Platform::LaunchOptions recorded = Autopilot(21, c.seconds);
    // Replaces the true that Autopilot set. The seed stays given in both cases.
    recorded.autopilot = c.autopilot;
    recorded.horde = 12; // enemies from the first frame, so the input matters at once
    recorded.eventsFile = File("recorded.jsonl");
    recorded.recordFile = File("run.replay");
    ASSERT_EQ(Run(recorded, c.autopilot ? nullptr : PersonScript), 0);

    // Seed, horde, length and steering are deliberately not repeated, and no script is passed.
    // Whatever the replay needs to reproduce the events has to come out of the recording.
    Platform::LaunchOptions replay;
    replay.headless = true;
    replay.replayFile = recorded.recordFile;
    replay.eventsFile = File("replayed.jsonl");
    ASSERT_EQ(Run(replay), 0);
    std::vector<std::string> original = Lines(recorded.eventsFile);
    std::vector<std::string> again = Lines(replay.eventsFile);
    ASSERT_GT(original.size(), 20u);
    EXPECT_TRUE(original == again) << "first difference at " << FirstDifference(original, again);
    EXPECT_LT(std::filesystem::file_size(recorded.recordFile), 200000u) << "a replay is a small file";
}

INSTANTIATE_TEST_SUITE_P(Runs, Replays,
                         ::testing::Values(ReplayCase{"TheAutopilot", true, 20},
                                           ReplayCase{"APersonWithKeysFingerAndPad", false, 9}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct BadReplayCase {
    const char* name;
    // Turns a good recording's lines into the bad file.
    std::function<void(std::vector<nlohmann::json>&)> spoil;
    // A fragment that must appear somewhere in at least one logged error; the full wording is left
    // free.
    const char* error;
};

class BadReplays : public ProgramRun, public ::testing::WithParamInterface<BadReplayCase> {};

// Each case starts from a real one-second recording and damages it in one way, so the refusal can
// be put down to that damage. The lines are parsed, spoiled and written back as one JSON value per
// line.
TEST_P(BadReplays, SayWhatIsWrongAndPlayNothing) {
    const BadReplayCase& c = GetParam();
    Platform::LaunchOptions recorded = Autopilot(3, 1);
    recorded.recordFile = File("good.replay");
    ASSERT_EQ(Run(recorded), 0);
    std::vector<nlohmann::json> lines;
    for (const std::string& line : Lines(recorded.recordFile)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    c.spoil(lines);
    {
        // The inner block closes the stream, and so flushes it, before the replay opens the file.
        std::ofstream out(File("bad.replay"));
        for (const auto& line : lines) {
            out << line.dump() << "\n";
        }
    }
    Platform::LaunchOptions replay;
    replay.headless = true;
    replay.replayFile = File("bad.replay");
    replay.eventsFile = File("events.jsonl");
    // Capturing starts only after the good recording was made, so errors from that run could not
    // be mistaken for the refusal.
    Platform::LogCapture log;
    EXPECT_EQ(Run(replay), 1);
    bool said = false;
    for (const auto& message : log.Messages(Platform::LogLevel::Error)) {
        said = said || message.find(c.error) != std::string::npos;
    }
    EXPECT_TRUE(said) << "no error says '" << c.error << "'";
    // The exit code alone would not show whether some frames ran first; a missing event file shows
    // that the refusal came before the run began writing.
    EXPECT_FALSE(std::filesystem::exists(replay.eventsFile)) << "nothing was played";
}

// In these cases l[0] is the recording's first line, with program, content hash and flags, and
// l[1] is the first line of frame input. The expected texts follow that split: faults in the first
// line are named one by one, while a bad frame number and an unknown key share one message.
INSTANTIATE_TEST_SUITE_P(
    Files, BadReplays,
    ::testing::Values(BadReplayCase{"OtherContent", [](auto& l) { l[0]["contentHash"] = "0123456789abcdef"; },
                                    "on content 0123456789abcdef; this is program"},
                      BadReplayCase{"OtherProgram", [](auto& l) { l[0]["program"] = "0.0.9"; },
                                    "recorded with program 0.0.9"},
                      BadReplayCase{"NotARecording",
                                    [](auto& l) {
                                        // The double braces build the object {"hello": 1}. It is
                                        // still valid JSON, so the file must be refused for what
                                        // it lacks and not for failing to parse.
                                        l[0] = {{"hello", 1}};
                                    },
                                    "is not a recording"},
                      BadReplayCase{"CutShort", [](auto& l) { l.pop_back(); }, "stops before its last line"},
                      BadReplayCase{"FramesOutOfOrder",
                                    [](auto& l) {
                                        // The copy goes in right behind the changed line, so frame
                                        // 99999 appears twice in a row where the numbers should
                                        // rise.
                                        l[1]["frame"] = 99999;
                                        l.insert(l.begin() + 2, l[1]);
                                    },
                                    "is not a frame's input in order"},
                      BadReplayCase{"AKeyThatDoesNotExist", [](auto& l) { l[1]["keys"] = {100000}; },
                                    "is not a frame's input in order"},
                      BadReplayCase{"BrokenFlags", [](auto& l) { l[0]["flags"].erase("speed"); },
                                    "has a broken first line"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The same recording, made at speed 4, is tried twice: refused in a window, then played to the end
// once headless is set. This shows that the way of playing is what was refused, not the file.
TEST_F(ProgramRun, AWindowPlaysOnlyReplaysRecordedAtItsOwnStep) {
    Platform::LaunchOptions recorded = Autopilot(2, 2);
    recorded.speed = 4;
    recorded.recordFile = File("fast.replay");
    ASSERT_EQ(Run(recorded), 0);
    Platform::LaunchOptions replay;
    replay.replayFile = recorded.recordFile; // in a window
    Platform::LogCapture log;
    EXPECT_EQ(Run(replay), 1);
    // Stops the test here if nothing was logged, because front() on an empty list is undefined.
    ASSERT_FALSE(log.Messages(Platform::LogLevel::Error).empty());
    EXPECT_NE(log.Messages(Platform::LogLevel::Error).front().find("plays only with --headless"),
              std::string::npos);
    replay.headless = true;
    EXPECT_EQ(Run(replay), 0) << "headless, the recorded speed is the step again";
}

TEST_F(ProgramRun, AMissingReplaySaysSo) {
    Platform::LaunchOptions replay;
    replay.headless = true;
    replay.replayFile = File("nothing.replay");
    Platform::LogCapture log;
    EXPECT_EQ(Run(replay), 1);
    ASSERT_FALSE(log.Messages(Platform::LogLevel::Error).empty());
    EXPECT_NE(log.Messages(Platform::LogLevel::Error).front().find("could not be opened"), std::string::npos);
}

TEST_F(ProgramRun, TheReportAgreesWithTheEventFile) {
    Platform::LaunchOptions options = Autopilot(8, 40);
    options.horde = 40;
    options.eventsFile = File("events.jsonl");
    options.reportFile = File("report.json");
    ASSERT_EQ(Run(options), 0);
    nlohmann::json report = Json(options.reportFile);
    ASSERT_TRUE(report.is_object());
    // These totals are added up from the events independently of the report, then compared with
    // the report's own figures.
    double taken = 0, experience = 0;
    size_t upgrades = 0;
    int heroLevel = 0;
    for (const std::string& text : Lines(options.eventsFile)) {
        nlohmann::json e = nlohmann::json::parse(text);
        if (e["event"] == "enemyHitHero") {
            taken += e["damageTaken"].get<double>();
        } else if (e["event"] == "pickupCollected" && e["kind"] == "experience") {
            experience += e["amount"].get<double>();
        } else if (e["event"] == "upgradeChosen") {
            ++upgrades;
            EXPECT_EQ(e["by"], "key") << "the autopilot picks with the keys a player has";
        } else if (e["event"] == "levelUp") {
            heroLevel = std::max(heroLevel, e["level"].get<int>());
        }
    }
    EXPECT_EQ(report["seed"], 8);
    EXPECT_EQ(report["steering"], "autopilot");
    EXPECT_EQ(report["contentVersion"]["contentHash"].get<std::string>().size(), 16u);
    // The sums are compared with a small tolerance because they are floating-point additions that
    // also pass through text.
    EXPECT_NEAR(report["damageTaken"].get<double>(), taken, 1e-6);
    EXPECT_NEAR(report["experience"].get<double>(), experience, 1e-6);
    EXPECT_EQ(report["upgrades"].size(), upgrades);
    // Not an equality: heroLevel stays 0 when the run has no levelUp event, while the report still
    // gives a level.
    EXPECT_GE(report["level"].get<int>(), heroLevel);
    EXPECT_GT(report["survived"].get<double>(), 0);
    EXPECT_LE(report["survived"].get<double>(), 40);
    EXPECT_GE(report["enemiesAlive"]["peak"].get<int>(), 40) << "the horde was alive at the start";
    EXPECT_GT(report["enemiesAlive"]["mean"].get<double>(), 0);
    const nlohmann::json& ms = report["frameMs"];
    EXPECT_GT(ms["p50"].get<double>(), 0);
    EXPECT_LE(ms["p50"].get<double>(), ms["p95"].get<double>());
    EXPECT_LE(ms["p95"].get<double>(), ms["p99"].get<double>());
    EXPECT_LE(ms["p99"].get<double>(), ms["max"].get<double>());
    // 1 << 20 is 1,048,576 bytes, a floor low enough to catch only a figure that was not measured
    // or is in the wrong unit.
    EXPECT_GT(report["peakResidentBytes"].get<long long>(), 1 << 20);
    // 40 seconds at one point every five gives 8; a further point at either end is allowed.
    EXPECT_GE(report["timeline"].size(), 8u) << "a point every five seconds";
    // The values of these depend on how the run went or on the machine, so only their presence is
    // checked.
    for (const char* key : {"frames", "realSeconds", "kills", "skills", "heals", "messages", "died"}) {
        EXPECT_TRUE(report.contains(key)) << key;
    }
    // Compares two yes-or-no answers, not two counts: the message list must be non-empty exactly
    // when warnings or errors were counted.
    EXPECT_EQ(report["messages"].size() > 0, report["warnings"].get<int>() + report["errors"].get<int>() > 0);
}

TEST_F(ProgramRun, OneLifeEndsTheRunWhenTheHeroFallsAndTheReportSaysWhen) {
    Platform::LaunchOptions options = Autopilot(4, 60);
    options.oneLife = true;
    options.reportFile = File("report.json");
    double diedAt = -1;
    auto script = [&diedAt] {
        Game::LevelManager* level = Game::LevelManager::Instance();
        // diedAt doubles as the flag that the blow has been struck, so it falls once. Waiting for
        // Gameplay and for 5 seconds gives the hero some survival time to report.
        if (diedAt < 0 && level != nullptr && level->CurrentLevelState() == Game::ELevelState::Gameplay &&
            Platform::Time::TimeSinceStart() > 5) {
            diedAt = Platform::Time::TimeSinceStart();
            level->Player()->Health()->TakeDamage(1e6f);
        }
    };
    ASSERT_EQ(Run(options, script), 0);
    nlohmann::json report = Json(options.reportFile);
    EXPECT_EQ(report["died"], true);
    EXPECT_EQ(report["deaths"], 1);
    EXPECT_LT(report["gameTime"].get<double>(), 10) << "the run ended with the fall, not at its 60 s";
    // A blow at 5.02 s, for example, asks for a survived time above 4 and no more than 5.02. The
    // lower bound leaves room for time that passed before the fight began.
    EXPECT_GT(report["survived"].get<double>(), 4);
    EXPECT_LE(report["survived"].get<double>(), diedAt + 1e-9);
}

TEST_F(ProgramRun, UntilPlayableStopsAtTheStartPageAndSaysWhen) {
    Platform::LaunchOptions options;
    options.headless = true;
    options.untilPlayable = true;
    options.seconds = 30; // a boot that never becomes playable must still end
    options.reportFile = File("report.json");
    // The first-playable message goes to standard output and not to the log, so it is caught
    // there.
    testing::internal::CaptureStdout();
    ASSERT_EQ(Run(options), 0);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("first playable frame "), std::string::npos) << printed;
    nlohmann::json report = Json(options.reportFile);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["scene"], "Game");
    EXPECT_LT(report["frames"].get<int>(), 10) << "it stops as soon as the start page waits";
}

// The whole loop a player goes through, driven only by input: the autopilot presses keys
// and moves the stick as a person would, and the development key (with --cheats) is
// pressed once in the fight for a level-up, so the run does not wait on the experience
// curve: start, the first choice, a fight, a level-up choice, the fall, Restart, and the
// next run's first choice.
TEST_F(ProgramRun, InputAloneTakesALevelFromStartThroughALevelUpAndAFallToARestart) {
    // The run ends as soon as the story is complete; the length is only a bound.
    Platform::LaunchOptions options = Autopilot(5, 240);
    options.horde = 150; // a crowd that brings the hero down soon
    options.cheats = true;
    options.eventsFile = File("events.jsonl");
    int fightFrames = 0;
    bool fell = false;
    auto pressForALevel = [&fightFrames, &fell] {
        Game::LevelManager* level = Game::LevelManager::Instance();
        // Until a level manager exists the state counts as Start, which neither advances the fight
        // nor ends the run.
        Game::ELevelState state = level != nullptr ? level->CurrentLevelState() : Game::ELevelState::Start;
        // Counts frames of actual play only. While a choice is open the counter stands still, so
        // if the panel opens at 120 the press is reported again each frame, and the release at 121
        // follows once play resumes.
        fightFrames += state == Game::ELevelState::Gameplay ? 1 : 0;
        if (fightFrames == 120) {
            Platform::Input::ReportKey(Platform::Key::Space, true);
        } else if (fightFrames == 121) {
            Platform::Input::ReportKey(Platform::Key::Space, false);
        }
        // Latched, because SelectionUpgrades also occurs at the first choice and at the level-up.
        // Only a choice offered after a Lose means that the restarted run has got that far.
        fell = fell || state == Game::ELevelState::Lose;
        // Done once the restarted level has offered its first choice.
        return !(fell && state == Game::ELevelState::SelectionUpgrades);
    };
    ASSERT_EQ(RunWhile(options, pressForALevel), 0);
    // The level-up opens its panel before the journal hears of the level.
    const std::vector<std::string> wanted = {"levelState Start",    "upgradePanelOpened", "upgradeChosen key",
                                             "levelState Gameplay", "upgradePanelOpened", "levelUp",
                                             "upgradeChosen key",   "heroDeath",          "levelState Lose",
                                             "levelState Start",    "upgradePanelOpened"};
    // Index of the next step still waited for. The steps must occur in this order, but other
    // events may lie between them, so a second level-up during the fight does no harm.
    size_t next = 0;
    std::string story;
    for (const std::string& text : Lines(options.eventsFile)) {
        nlohmann::json e = nlohmann::json::parse(text);
        std::string event = e["event"].get<std::string>();
        // The state or the chooser is appended so that an entry such as "upgradeChosen key" also
        // checks that the choice was made by key.
        if (event == "levelState") {
            event += " " + e["state"].get<std::string>();
        } else if (event == "upgradeChosen") {
            event += " " + e["by"].get<std::string>();
        }
        // rfind from position 0 tests for a prefix, so "level" takes in both levelState and
        // levelUp. The story serves the failure message alone and has no part in the matching.
        if (event.rfind("level", 0) == 0 || event.rfind("upgrade", 0) == 0 || event == "heroDeath") {
            story += event + "; ";
        }
        if (next < wanted.size() && event == wanted[next]) {
            ++next;
        }
    }
    EXPECT_EQ(next, wanted.size()) << story;
}
