#include "platform/app/CommandLine.h"

#include <gtest/gtest.h>

using namespace Platform;

struct GoodLine {
    const char* name;
    std::vector<std::string> args;
    std::function<bool(const LaunchOptions&)> check;
};

class GoodCommandLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodCommandLines, AreRead) {
    auto r = CommandLine::Parse(GetParam().args);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(GetParam().check(r.options));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, GoodCommandLines,
    ::testing::Values(GoodLine{"Defaults",
                               {},
                               [](const LaunchOptions& o) {
                                   return !o.headless && o.scene == "Boot" && o.seed == 1 && !o.seconds &&
                                          o.windowWidth == 540 && o.windowHeight == 960;
                               }},
                      GoodLine{"HeadlessRun",
                               {"--headless", "--seconds", "2.5", "--seed", "42", "--scene", "Game"},
                               [](const LaunchOptions& o) {
                                   return o.headless && o.seconds == 2.5 && o.seed == 42 && o.seedGiven &&
                                          o.scene == "Game";
                               }},
                      GoodLine{"InlineValues",
                               {"--seconds=3", "--window=720x1280", "--events=e.jsonl"},
                               [](const LaunchOptions& o) {
                                   return o.seconds == 3.0 && o.windowWidth == 720 &&
                                          o.windowHeight == 1280 && o.eventsFile == "e.jsonl";
                               }},
                      GoodLine{"Outputs",
                               {"--report", "r.json", "--screenshot", "s.png", "--frames", "5", "--autopilot",
                                "--speed", "4"},
                               [](const LaunchOptions& o) {
                                   return o.reportFile == "r.json" && o.screenshotFile == "s.png" &&
                                          o.frames == 5 && o.autopilot && o.speed == 4.0;
                               }},
                      GoodLine{"HelpAndVersion",
                               {"--help", "--version"},
                               [](const LaunchOptions& o) { return o.showHelp && o.showVersion; }}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadLine {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

class BadCommandLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLines, AreRefusedWithAReason) {
    auto r = CommandLine::Parse(GetParam().args);
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Flags, BadCommandLines,
                         ::testing::Values(BadLine{"UnknownFlag", {"--fly"}, "unknown option '--fly'"},
                                           BadLine{"MissingValue", {"--seconds"}, "--seconds needs a value"},
                                           BadLine{"NotANumber", {"--seconds", "soon"}, "positive number"},
                                           BadLine{"NegativeSeconds", {"--seconds", "-1"}, "positive number"},
                                           BadLine{
                                               "InfiniteSeconds", {"--seconds", "inf"}, "positive number"},
                                           BadLine{"NegativeSeed", {"--seed", "-3"}, "--seed"},
                                           BadLine{"BadWindow", {"--window", "big"}, "WIDTHxHEIGHT"},
                                           BadLine{"SceneWithPath", {"--scene", "../etc"}, "scene name"},
                                           BadLine{"SwitchWithValue", {"--headless=yes"}, "takes no value"},
                                           BadLine{"ZeroSpeed", {"--speed", "0"}, "--speed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineUsage, NamesEveryFlag) {
    std::string usage = CommandLine::Usage("patchwork");
    for (const char* flag :
         {"--headless", "--seconds", "--seed", "--scene", "--autopilot", "--report", "--events",
          "--screenshot", "--speed", "--help", "--version", "--window", "--fullscreen"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}
