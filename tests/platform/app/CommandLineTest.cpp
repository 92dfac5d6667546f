/*
 * Checks how CommandLine::Parse turns a list of arguments into LaunchOptions or an error, and that
 * the usage text mentions the listed flags. Two tables drive the parsing cases: rows of GoodLine
 * must parse and satisfy a predicate on the options, while rows of BadLine must fail with a given
 * fragment in the error. Each row calls Parse afresh, so rows share no state and their order
 * doesn't matter. Several limits are pinned from both sides, with the largest accepted value in
 * the first table and a value just past it in the second.
 */
#include "platform/app/CommandLine.h"

#include <gtest/gtest.h>

using namespace Platform;

// One command line that must be accepted. The name becomes the end of the test's name, so gtest
// needs it unique within the table and made of letters, digits or underscores.
struct GoodLine {
    const char* name;
    // Holds the arguments alone, without a program name in front: the Defaults row passes an empty
    // list, and HeadlessRun starts straight with a flag.
    std::vector<std::string> args;
    // Gets the whole options object, so one row can test several fields at once. A failure reports
    // only that the predicate was false, not which field differed.
    std::function<bool(const LaunchOptions&)> check;
};

class GoodCommandLines : public ::testing::TestWithParam<GoodLine> {};

// Runs once per GoodLine row.
TEST_P(GoodCommandLines, AreRead) {
    auto r = CommandLine::Parse(GetParam().args);
    // Stops the row here on a refusal, so the predicate isn't judged on options from a failed
    // parse, and prints the parser's own reason.
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(GetParam().check(r.options));
}

// The last argument names each test after its row instead of its index, so the first one is
// Flags/GoodCommandLines.AreRead/Defaults and can be picked by a filter.
INSTANTIATE_TEST_SUITE_P(
    Flags, GoodCommandLines,
    ::testing::Values(
        GoodLine{"Defaults",
                 {},
                 [](const LaunchOptions& o) {
                     // The seconds field must read as false when the flag is absent. A given value
                     // can't be mistaken for that, since the ZeroSeconds row has 0 refused.
                     return !o.headless && o.scene == "Boot" && o.seed == 1 && !o.seconds && o.workers == 1 &&
                            o.windowWidth == 540 && o.windowHeight == 960;
                 }},
        GoodLine{"HeadlessRun",
                 {"--headless", "--seconds", "2.5", "--seed", "42", "--scene", "Game"},
                 [](const LaunchOptions& o) {
                     // The seed defaults to 1, so its value alone can't tell "--seed 1" from no
                     // flag; seedGiven carries that difference.
                     return o.headless && o.seconds == 2.5 && o.seed == 42 && o.seedGiven &&
                            o.scene == "Game";
                 }},
        GoodLine{"InlineValues",
                 {"--seconds=3", "--window=720x1280", "--events=e.jsonl"},
                 [](const LaunchOptions& o) {
                     // Values joined by "=" must read like separate ones. The window value is
                     // split at the "x": 720x1280 gives width 720 and height 1280.
                     return o.seconds == 3.0 && o.windowWidth == 720 && o.windowHeight == 1280 &&
                            o.eventsFile == "e.jsonl";
                 }},
        GoodLine{
            "Outputs",
            {"--report", "r.json", "--screenshot", "s.png", "--frames", "5", "--autopilot", "--speed", "4"},
            [](const LaunchOptions& o) {
                // A switch must not swallow the argument after it: --autopilot is followed by
                // --speed, which still has to receive its 4.
                return o.reportFile == "r.json" && o.screenshotFile == "s.png" && o.frames == 5 &&
                       o.autopilot && o.speed == 4.0;
            }},
        GoodLine{"LimitsAreAllowed",
                 {"--speed", "20", "--seconds", "1000000", "--frames", "100000000", "--seed",
                  "18446744073709551615"},
                 [](const LaunchOptions& o) {
                     // The upper limits themselves are accepted. The seed is 2^64 - 1, which must
                     // survive exactly, so it can't pass through a double or a signed 64-bit
                     // number; one more, 18446744073709551616, is refused in the OverflowingSeed
                     // row.
                     return o.speed == 20.0 && o.seconds == 1e6 && o.frames == 100000000 &&
                            o.seed == UINT64_MAX;
                 }},
        GoodLine{"SlowestSpeedAndShortRun",
                 {"--speed", "0.01", "--seconds", "1e-3"},
                 [](const LaunchOptions& o) { return o.speed == 0.01 && o.seconds == 1e-3; }},
        GoodLine{"Horde", {"--horde", "2000"}, [](const LaunchOptions& o) { return o.horde == 2000; }},
        GoodLine{"Workers", {"--workers", "4"}, [](const LaunchOptions& o) { return o.workers == 4; }},
        GoodLine{"MainThreadAlone", {"--workers=0"}, [](const LaunchOptions& o) { return o.workers == 0; }},
        GoodLine{"BalanceAndReplays",
                 {"--random-steering", "--one-life", "--record", "a.replay", "--replay=b.replay"},
                 [](const LaunchOptions& o) {
                     // Mixes both ways of giving a value in one line: "--record a.replay" as two
                     // arguments and "--replay=b.replay" as one.
                     return o.randomSteering && o.oneLife && o.recordFile == "a.replay" &&
                            o.replayFile == "b.replay";
                 }},
        GoodLine{
            "UntilPlayable", {"--until-playable"}, [](const LaunchOptions& o) { return o.untilPlayable; }},
        GoodLine{"HelpAndVersion",
                 {"--help", "--version"},
                 [](const LaunchOptions& o) { return o.showHelp && o.showVersion; }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// One command line that must be refused. The rows separate kinds of failure: 1e308 fits a double
// but passes the limit of 1000000, so its message quotes limit and value, while 1e400 overflows a
// double and is only required to name the flag.
struct BadLine {
    const char* name;
    std::vector<std::string> args;
    // A fragment to find in the error, not the whole text, so the wording around it may change
    // without breaking the row.
    const char* message;
};

class BadCommandLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLines, AreRefusedWithAReason) {
    auto r = CommandLine::Parse(GetParam().args);
    // Ends the row if the line was accepted, as there would then be no refusal to look for a
    // reason in.
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

// Every number is refused whole when any of it is unusable: nothing is clamped,
// rounded or cut short without a word.
INSTANTIATE_TEST_SUITE_P(
    Flags, BadCommandLines,
    ::testing::Values(BadLine{"UnknownFlag", {"--fly"}, "unknown option '--fly'"},
                      BadLine{"MissingValue", {"--seconds"}, "--seconds needs a value"},
                      BadLine{"EmptyInlineValue", {"--seconds="}, "positive number"},
                      BadLine{"NotANumber", {"--seconds", "soon"}, "positive number"},
                      BadLine{"NegativeSeconds", {"--seconds", "-1"}, "positive number"},
                      BadLine{"ZeroSeconds", {"--seconds", "0"}, "positive number"},
                      BadLine{"InfiniteSeconds", {"--seconds", "inf"}, "positive number"},
                      BadLine{"NanSeconds", {"--seconds", "nan"}, "positive number"},
                      BadLine{"HugeSeconds", {"--seconds", "1e308"}, "at most 1000000, not '1e308'"},
                      BadLine{"OverflowingSeconds", {"--seconds", "1e400"}, "--seconds"},
                      BadLine{"SecondsWithUnit", {"--seconds", "5s"}, "--seconds"},
                      BadLine{"SecondsWithBlank", {"--seconds", " 5"}, "--seconds"},
                      BadLine{"HexSeconds", {"--seconds", "0x10"}, "--seconds"},
                      BadLine{"FractionalFrames", {"--frames", "2.5"}, "--frames"},
                      BadLine{"ExponentFrames", {"--frames", "1e3"}, "--frames"},
                      BadLine{"TooManyFrames", {"--frames", "100000001"}, "at most 100000000"},
                      BadLine{"OverflowingFrames", {"--frames", "99999999999999999999"}, "--frames"},
                      BadLine{"NegativeSeed", {"--seed", "-3"}, "--seed"},
                      BadLine{"OverflowingSeed", {"--seed", "18446744073709551616"}, "--seed"},
                      BadLine{"SeedWithJunk", {"--seed", "7x"}, "--seed"},
                      BadLine{"ZeroSpeed", {"--speed", "0"}, "--speed"},
                      BadLine{"SpeedBeyondTheClock", {"--speed", "30"}, "from 0.01 to 20, not '30'"},
                      BadLine{"VanishingSpeed", {"--speed", "1e-300"}, "--speed"},
                      BadLine{"NanSpeed", {"--speed", "nan"}, "--speed"},
                      BadLine{"InfiniteSpeed", {"--speed", "inf"}, "--speed"},
                      BadLine{"BadWindow", {"--window", "big"}, "WIDTHxHEIGHT"},
                      BadLine{"HugeWindow", {"--window", "99999999999999999999x100"}, "WIDTHxHEIGHT"},
                      BadLine{"SceneWithPath", {"--scene", "../etc"}, "scene name"},
                      BadLine{"SwitchWithValue", {"--headless=yes"}, "takes no value"},
                      BadLine{"NegativeHorde", {"--horde", "-5"}, "--horde needs a whole number"},
                      BadLine{"HugeHorde", {"--horde", "100001"}, "from 0 to 100000, not '100001'"},
                      BadLine{"NegativeWorkers", {"--workers", "-1"}, "--workers needs a whole number"},
                      BadLine{"TooManyWorkers", {"--workers", "65"}, "from 0 to 64, not '65'"},
                      BadLine{"FractionalWorkers", {"--workers=2.5"}, "--workers"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CommandLineUsage, NamesEveryFlag) {
    std::string usage = CommandLine::Usage("patchwork");
    // The flags are listed by hand, so a new one is checked here only once it is added.
    for (const char* flag :
         {"--headless", "--seconds", "--seed", "--scene", "--autopilot", "--report", "--events",
          "--screenshot", "--speed", "--help", "--version", "--window", "--fullscreen", "--random-steering",
          "--one-life", "--record", "--replay", "--until-playable"}) {
        // Expects rather than asserts, so a single run reports all the listed flags that are
        // missing.
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}
