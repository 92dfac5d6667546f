/*
 * Runs the whole program to different ends and checks what it leaves behind: the exit code, the
 * hooks called and their order, the logged errors and the output files. The exit cases wrap the
 * game's hooks in a journal that notes each call and can make a frame throw. The length cases
 * instead sample the clock after each frame to see how a requested time is cut into steps. The log
 * capture is set up before Run, so messages from the earliest checks are seen too.
 */
#include "GameProgram.h"
#include "platform/app/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Can be called repeatedly: the process id gives the same path each time within one process, and
// create_directories accepts a folder that already exists.
std::filesystem::path Scratch() {
    auto dir = std::filesystem::temp_directory_path() / ("program-exit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Looks for the text anywhere in a message, so callers can name the telling part and leave out the
// rest of the wording.
bool Mentions(const Platform::LogCapture& log, Platform::LogLevel level, const std::string& text) {
    for (const auto& message : log.Messages(level)) {
        if (message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The game's own hooks, with each call noted. The game's start hook makes a
// journal that listens to the host, so a stop hook that comes late, or never,
// leaves it to unsubscribe from a host that is gone.
struct HookJournal {
    // The hooks in call order, with a row of frames kept as a single "frame", so the expected
    // lists do not depend on the frame count.
    std::vector<std::string> calls;
    // Run inside each frame when set. An empty function does nothing.
    std::function<void()> duringFrame;

    // The returned hooks hold a pointer to this journal, so it must stay alive and in place until
    // Run has finished with them. The game's own hooks are copied into the lambdas.
    Platform::Program::Hooks Hooks() {
        Platform::Program::Hooks game = GameProgram::Hooks();
        Platform::Program::Hooks hooks = game;
        hooks.onStart = [this, game](Platform::SceneHost& host, const Platform::LaunchOptions& options) {
            // Noted before the game's hook runs, so the call is on record even if that hook
            // throws.
            calls.push_back("start");
            game.onStart(host, options);
        };
        hooks.afterFrame = [this](Platform::SceneHost&) {
            // back() needs an entry, and "start" provides it, because the start hook runs before
            // the first frame.
            if (calls.back() != "frame") {
                calls.push_back("frame");
            }
            // Comes after the note, which is why a frame that throws still shows up as "frame" in
            // the journal.
            if (duringFrame) {
                duringFrame();
            }
            return true;
        };
        hooks.onStop = [this, game] {
            calls.push_back("stop");
            game.onStop();
        };
        return hooks;
    }
};

// One way for a run to end. An empty calls list means the run was refused before the start hook.
struct ExitCase {
    const char* name;
    std::function<void(Platform::LaunchOptions&, HookJournal&)> setUp;
    int exitCode;
    std::vector<std::string> calls;
    const char* error; // a logged error that says what failed, or empty
};

class ProgramExits : public ::testing::TestWithParam<ExitCase> {};

// The folder does not exist, so opening the file fails. The expected messages below spell this
// path out and have to change along with it.
const std::string Unwritable = "/no/such/folder/out.json";

} // namespace

TEST_P(ProgramExits, UnwindInOrderAndSayWhatFailed) {
    const ExitCase& c = GetParam();
    Platform::LaunchOptions options;
    options.headless = true;
    options.frames = 3;
    // Lives outside the inner block, so it also captures what is logged while the hooks and the
    // journal are torn down.
    Platform::LogCapture log;
    // No case expects -1, so a code that was never assigned cannot pass.
    int code = -1;
    std::vector<std::string> calls;
    {
        HookJournal journal;
        // Adjusts the options and the journal before the run. A duringFrame set here takes effect
        // because the frame hook reads it from the journal at each call.
        c.setUp(options, journal);
        // The hooks, and what the game keeps in them, go before the checks below.
        code = Platform::Program::Run(options, journal.Hooks());
        // Copied out because the journal ends with this block.
        calls = journal.calls;
    }
    EXPECT_EQ(code, c.exitCode);
    EXPECT_EQ(calls, c.calls);
    // An empty text skips the search. It does not demand that the log be free of errors.
    if (c.error[0] != '\0') {
        EXPECT_TRUE(Mentions(log, Platform::LogLevel::Error, c.error))
            << "no error mentions '" << c.error << "'";
    }
}

// The cases fall into three kinds. A request that can be refused up front calls no hook at all. A
// failure after the start hook still has to reach the stop hook. The /dev/full cases open normally
// and fail only when data is written, so the run plays through and yet must exit with 1.
INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramExits,
    ::testing::Values(ExitCase{"Played", [](auto&, auto&) {}, 0, {"start", "frame", "stop"}, ""},
                      ExitCase{"FirstSceneMissing",
                               [](Platform::LaunchOptions& o, auto&) { o.scene = "NoSuch"; },
                               1,
                               {"start", "stop"},
                               "NoSuch"},
                      ExitCase{"FailingFrame",
                               [](auto&, HookJournal& j) {
                                   // Thrown from inside the after-frame hook. Run has to catch it,
                                   // log its text, call the stop hook and return 1.
                                   j.duringFrame = [] { throw std::runtime_error("the frame broke"); };
                               },
                               1,
                               {"start", "frame", "stop"},
                               "the frame broke"},
                      ExitCase{"ScreenshotWithoutWindow",
                               [](Platform::LaunchOptions& o, auto&) {
                                   // The path lies in a folder that exists, so the missing window
                                   // of a headless run is the one obstacle here.
                                   o.screenshotFile = (Scratch() / "s.png").string();
                               },
                               1,
                               {},
                               "A screenshot needs a window"},
                      ExitCase{"EventsFolderMissing",
                               [](Platform::LaunchOptions& o, auto&) { o.eventsFile = Unwritable; },
                               1,
                               {},
                               "The event file /no/such/folder/out.json could not be opened"},
                      ExitCase{"ReportFolderMissing",
                               [](Platform::LaunchOptions& o, auto&) { o.reportFile = Unwritable; },
                               1,
                               {},
                               "The report file /no/such/folder/out.json could not be opened"},
                      ExitCase{"EventsOnFullDisk",
                               [](Platform::LaunchOptions& o, auto&) { o.eventsFile = "/dev/full"; },
                               1,
                               {"start", "frame", "stop"},
                               "The event file /dev/full could not be written"},
                      ExitCase{"ReportOnFullDisk",
                               [](Platform::LaunchOptions& o, auto&) { o.reportFile = "/dev/full"; },
                               1,
                               {"start", "frame", "stop"},
                               "The report file /dev/full could not be written"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Reads the report after Run has returned and compares it with the options given.
TEST(ProgramOutputs, TheReportOfAFinishedRunIsComplete) {
    auto file = Scratch() / "report.json";
    Platform::LaunchOptions options;
    options.headless = true;
    options.frames = 4;
    options.seed = 9;
    options.reportFile = file.string();
    ASSERT_EQ(Platform::Program::Run(options, GameProgram::Hooks()), 0);
    std::ifstream in(file);
    // The last argument turns parse exceptions off. A report that was cut short then yields a
    // discarded value, which the assertion below catches.
    nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["frames"], 4);
    EXPECT_EQ(report["seed"], 9);
    std::filesystem::remove_all(file.parent_path());
}

// A requested time and speed, with the number of frames they should take. At 60 frames per second
// that is seconds × 60 / speed, rounded up.
struct LengthCase {
    const char* name;
    double seconds;
    double speed;
    long frames;
    bool slowedDown; // a speed the clock cannot step is brought down, with a warning
};

class RunLengths : public ::testing::TestWithParam<LengthCase> {};

// The run plays the clock time asked for, at every speed the command line takes,
// and the step stays fixed but for a last, shorter one that lands on the time.
TEST_P(RunLengths, PlayExactlyTheTimeAskedFor) {
    const LengthCase& c = GetParam();
    Platform::LaunchOptions options;
    options.headless = true;
    options.seconds = c.seconds;
    options.speed = c.speed;
    // Overwritten after each frame, so once Run returns they hold the values of the last one.
    double clock = 0;
    long frames = 0;
    Platform::Program::Hooks hooks = GameProgram::Hooks();
    hooks.afterFrame = [&](Platform::SceneHost&) {
        clock = Platform::Time::UnscaledTime();
        frames = Platform::Time::FrameCount();
        return true;
    };
    Platform::LogCapture log;
    ASSERT_EQ(Platform::Program::Run(options, hooks), 0);
    // The tolerance leaves room for the rounding that builds up over many added steps, and for
    // nothing like a whole step.
    EXPECT_NEAR(clock, c.seconds, 1e-9);
    EXPECT_EQ(frames, c.frames);
    // Compared both ways: the warning must appear when the speed is brought down and must be
    // absent otherwise.
    EXPECT_EQ(Mentions(log, Platform::LogLevel::Warning, "cannot be stepped"), c.slowedDown);
}

// 1.005 s at speed 1 takes 60 full steps and a last one of 0.005 s, so 61. At speed 20 a step is
// 20/60 s, and 30 s take 90 of them. Speed 30 gives the same 90, which shows it was brought down
// to 20. At speed 0.25 a step is 1/240 s, so 0.5 s take 120.
INSTANTIATE_TEST_SUITE_P(Runs, RunLengths,
                         ::testing::Values(LengthCase{"OneSecond", 1.0, 1.0, 60, false},
                                           LengthCase{"BetweenSteps", 1.005, 1.0, 61, false},
                                           LengthCase{"FastestSpeed", 30.0, 20.0, 90, false},
                                           LengthCase{"BeyondTheClocksLongestStep", 30.0, 30.0, 90, true},
                                           LengthCase{"SlowMotion", 0.5, 0.25, 120, false},
                                           LengthCase{"ShorterThanAStep", 0.001, 1.0, 1, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Leaves headless off, since a screenshot needs a window, and skips itself on machines that cannot
// open one.
TEST(ProgramOutputs, AScreenshotOnAFullDiskFailsTheRun) {
    Platform::LaunchOptions options;
    options.frames = 2;
    options.screenshotFile = "/dev/full";
    Platform::LogCapture log;
    int code = Platform::Program::Run(options, GameProgram::Hooks());
    // Has to come before the exit code check: a run without a window also ends with 1, so the code
    // alone could not show that the write failed.
    if (Mentions(log, Platform::LogLevel::Error, "A screenshot needs a window")) {
        GTEST_SKIP() << "no window can be opened here";
    }
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(Mentions(log, Platform::LogLevel::Error, "Screenshot '/dev/full' could not be written"));
    // The success message must not appear next to the failure.
    EXPECT_FALSE(Mentions(log, Platform::LogLevel::Information, "Screenshot written"));
}
