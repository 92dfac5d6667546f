/*
 * Checks how log messages reach their listeners, then uses a capture to watch a host whose hooks
 * throw. Captures may nest, and sinks receive messages until they are removed. With a capture in
 * place, an exception from a behaviour or a phase hook shows up as a logged error while the frame
 * carries on. The last test records phase hooks and probe hooks in one list to fix their order
 * within a frame.
 */
#include "HookJournal.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Platform;
using CoreTest::HostFixture;
using CoreTest::Probe;

namespace {

TEST(LogTest, CaptureKeepsEveryMessageWithItsLevelInOrder) {
    LogCapture outer;
    Log::Info("one");
    {
        // The inner capture does not take messages away from the outer one: it ends with two
        // entries, and the outer one with all four.
        LogCapture inner;
        Log::Warning("two");
        Log::Error("three");
        EXPECT_EQ(inner.Entries().size(), 2u);
    }
    Log::Write(LogLevel::Warning, "four");
    ASSERT_EQ(outer.Entries().size(), 4u);
    EXPECT_EQ(outer.Entries()[0].level, LogLevel::Information);
    EXPECT_EQ(outer.Entries()[2].message, "three");
    EXPECT_EQ(outer.Messages(LogLevel::Warning), (std::vector<std::string>{"two", "four"}));
    EXPECT_TRUE(outer.Contains(LogLevel::Error, "three"));
    EXPECT_FALSE(outer.Contains(LogLevel::Warning, "three")) << "the level is part of the match";
    EXPECT_EQ(outer.Count(LogLevel::Error), 1);
    outer.Clear();
    EXPECT_TRUE(outer.Entries().empty());
    EXPECT_STREQ(LogLevelName(LogLevel::Error), "error");
}

TEST(LogTest, SinksSeeMessagesUntilRemoved) {
    LogCapture quiet;
    std::vector<std::string> seen;
    // The text arrives as a view, so it is copied into a string to outlast the call.
    int id = Log::AddSink([&](LogLevel, std::string_view m) { seen.emplace_back(m); });
    Log::Info("a");
    Log::RemoveSink(id);
    Log::Info("b");
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
}

class HookFailureTest : public ::testing::Test, public HostFixture {};

TEST_F(HookFailureTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    LogCapture capture;
    Probe* bad = Make("Bad");
    Probe* good = Make("Good");
    bad->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    int hookRuns = 0;
    host.AddPhaseHook(FramePhase::Render, [&] {
        // Counted before the throw, so hookRuns tells how often the hook was called, not how often
        // it finished.
        ++hookRuns;
        throw std::runtime_error("no display");
    });
    host.Frame(1.0 / 60);
    host.Frame(1.0 / 60);
    // Good was created after Bad and updates after it, so a count of 2 shows that the exception
    // did not cut the loop short.
    EXPECT_EQ(good->updates, 2);
    // Probe raises its count before it runs the action, so both throwing calls are included.
    EXPECT_EQ(bad->updates, 2) << "a failing behaviour is still called next frame";
    EXPECT_EQ(hookRuns, 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Update failed on 'Bad': boom"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "A frame system failed: no display"));
}

TEST_F(HookFailureTest, PhaseHooksRunInFrameOrderAndCanBeRemoved) {
    std::vector<std::string> order;
    Probe* p = Make("P");
    p->onUpdate = [&](Probe&) { order.push_back("Update"); };
    p->onLateUpdate = [&](Probe&) { order.push_back("LateUpdate"); };
    p->onStart = [&](Probe&) { order.push_back("Start"); };
    int audio = 0;
    // The phases are listed out of frame order, so the order of adding cannot produce the expected
    // result by accident.
    for (auto [phase, name] :
         std::initializer_list<std::pair<FramePhase, const char*>>{{FramePhase::Audio, "Audio"},
                                                                   {FramePhase::Render, "Render"},
                                                                   {FramePhase::EndOfFrame, "EndOfFrame"},
                                                                   {FramePhase::Tweens, "Tweens"},
                                                                   {FramePhase::Animation, "Animation"},
                                                                   {FramePhase::Physics, "Physics"},
                                                                   {FramePhase::Input, "Input"}}) {
        int id = host.AddPhaseHook(phase, [&order, name = std::string(name)] { order.push_back(name); });
        if (phase == FramePhase::Audio) {
            audio = id;
        }
    }
    host.Frame(1.0 / 60);
    // Start, Update and LateUpdate come from the probe and fall between the phase hooks; the other
    // seven entries are the hooks.
    EXPECT_EQ(order, (std::vector<std::string>{"Input", "Physics", "Start", "Update", "Animation",
                                               "LateUpdate", "Tweens", "EndOfFrame", "Render", "Audio"}));
    order.clear();
    host.RemovePhaseHook(audio);
    host.Frame(1.0 / 60);
    // Audio was last in the first frame, so with its hook gone the list must end with Render.
    EXPECT_EQ(order.back(), "Render");
}

} // namespace
