#include "platform/routines/RoutineScheduler.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Platform;

namespace {

using Lines = std::vector<std::string>;

// Drives a scheduler the way the frame loop does, with a clock of our own.
class SchedulerFixture : public ::testing::Test {
protected:
    SchedulerFixture() { RoutineScheduler::SetCurrent(&scheduler); }
    ~SchedulerFixture() override {
        scheduler.StopEverything();
        RoutineScheduler::SetCurrent(nullptr);
    }
    // One frame of 1/60 s; `timeScale` 0 holds the scaled clock still.
    void Frames(int n, double timeScale = 1) {
        for (int i = 0; i < n; ++i) {
            scaled += timeScale / 60;
            unscaled += 1.0 / 60;
            scheduler.SetClock(scaled, unscaled, ++frame);
            scheduler.Tick();
        }
    }
    // The lines the next frame writes.
    Lines NextFrame() {
        log.clear();
        Frames(1);
        return log;
    }

    Lines log;
    RoutineScheduler scheduler;
    double scaled = 0;
    double unscaled = 0;
    long frame = 0;
    int owner = 0;
};

struct Guard {
    Lines* log;
    std::string name;
    ~Guard() { log->push_back(name + " freed"); }
};

enum class Pace { Frame, HalfSecond, HalfSecondRealtime, Flag };

// Writes its name at every step, waiting the given way between steps.
Routine Ticker(Lines* log, std::string name, Pace pace, const bool* flag) {
    Guard guard{log, name};
    for (;;) {
        switch (pace) {
        case Pace::Frame:
            co_await Wait::Frame();
            break;
        case Pace::HalfSecond:
            co_await Wait::Seconds(0.5);
            break;
        case Pace::HalfSecondRealtime:
            co_await Wait::SecondsRealtime(0.5);
            break;
        case Pace::Flag: {
            auto flagSet = [flag] { return *flag; };
            co_await Wait::Until(flagSet);
            break;
        }
        }
        log->push_back(name);
    }
}

struct OrderCase {
    const char* name;
    std::vector<Pace> paces; // one routine each, named by its position, started in this order
    int frames;              // frames run before the one checked
    double timeScale;
    Lines expected; // the checked frame's steps
};

class OrderTest : public SchedulerFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderTest, MixedWaitsResumeInStartOrder) {
    const OrderCase& c = GetParam();
    bool flag = true;
    for (size_t i = 0; i < c.paces.size(); ++i) {
        scheduler.Start(Ticker(&log, std::to_string(i), c.paces[i], &flag), &owner);
    }
    Frames(c.frames, c.timeScale);
    log.clear();
    Frames(1, c.timeScale);
    EXPECT_EQ(log, c.expected);
}

using P = Pace;
INSTANTIATE_TEST_SUITE_P(
    Order, OrderTest,
    ::testing::Values(OrderCase{"FrameWaitsOnly", {P::Frame, P::Frame, P::Frame}, 0, 1, {"0", "1", "2"}},
                      // The half-second waits fall due in frame 30, among the frame waits.
                      OrderCase{"TimedWaitsDueAmongFrameWaits",
                                {P::HalfSecond, P::Frame, P::HalfSecondRealtime, P::Frame, P::Flag},
                                29,
                                1,
                                {"0", "1", "2", "3", "4"}},
                      OrderCase{"TimedWaitsNotYetDue",
                                {P::HalfSecond, P::Frame, P::HalfSecondRealtime, P::Frame},
                                28,
                                1,
                                {"1", "3"}},
                      OrderCase{"TimeScaleZeroHoldsOnlyScaledWaits",
                                {P::HalfSecond, P::Frame, P::HalfSecondRealtime, P::Flag},
                                29,
                                0,
                                {"1", "2", "3"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Stopping others from inside a step, in every position relative to the stopper.
struct StopCase {
    const char* name;
    int stopper; // the routine whose next step stops the victims
    std::vector<int> victims;
    Lines expected; // that frame's lines
};

class StopMidTickTest : public SchedulerFixture, public ::testing::WithParamInterface<StopCase> {};

Routine StopsOthers(Lines* log, RoutineScheduler* s, const std::vector<RoutineHandle>* handles,
                    std::vector<int> victims) {
    Guard guard{log, "stopper"};
    co_await Wait::Frame();
    for (int v : victims) {
        s->Stop((*handles)[static_cast<size_t>(v)]);
    }
    log->push_back("stopped");
    co_await Wait::Frame();
    log->push_back("stopper");
}

TEST_P(StopMidTickTest, StoppedRoutinesNeverStepAgainAndTheRestKeepTheirOrder) {
    const StopCase& c = GetParam();
    std::vector<RoutineHandle> handles(5);
    for (int i = 0; i < 5; ++i) {
        handles[static_cast<size_t>(i)] =
            i == c.stopper ? scheduler.Start(StopsOthers(&log, &scheduler, &handles, c.victims), &owner)
                           : scheduler.Start(Ticker(&log, std::to_string(i), Pace::Frame, nullptr), &owner);
    }
    EXPECT_EQ(NextFrame(), c.expected);
    for (int v : c.victims) {
        EXPECT_FALSE(scheduler.IsRunning(handles[static_cast<size_t>(v)]));
    }
    Lines after = NextFrame();
    for (int v : c.victims) {
        if (v != c.stopper) {
            EXPECT_EQ(std::count(after.begin(), after.end(), std::to_string(v)), 0) << v;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StopMidTickTest,
    ::testing::Values(StopCase{"OneNotYetStepped", 1, {3}, {"0", "3 freed", "stopped", "2", "4"}},
                      StopCase{"OneAlreadyStepped", 3, {1}, {"0", "1", "2", "1 freed", "stopped", "4"}},
                      StopCase{"BothSidesAndItself",
                               2,
                               {0, 4, 2},
                               {"0", "1", "0 freed", "4 freed", "stopped", "stopper freed", "3"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SchedulerFixture, HandlesAndOrderSurviveCompactingTheOrderList) {
    // Many short-lived routines leave holes in the start order; the scheduler closes
    // them, and the survivors must still be found by handle and step in order.
    std::vector<RoutineHandle> keep;
    for (int i = 0; i < 200; ++i) {
        RoutineHandle h =
            scheduler.Start(Ticker(&log, "k" + std::to_string(i), Pace::Frame, nullptr), &owner);
        if (i % 50 == 0) {
            keep.push_back(h);
        } else {
            scheduler.Stop(h);
        }
    }
    Frames(2); // the first tick compacts
    log.clear();
    scheduler.Stop(keep[1]);
    EXPECT_EQ(log, Lines{"k50 freed"});
    EXPECT_EQ(NextFrame(), (Lines{"k0", "k100", "k150"}));
    EXPECT_EQ(scheduler.RunningCount(), 3u);
    RoutineHandle late = scheduler.Start(Ticker(&log, "late", Pace::Frame, nullptr), &owner);
    EXPECT_EQ(NextFrame(), (Lines{"k0", "k100", "k150", "late"}));
    scheduler.Stop(late);
    EXPECT_EQ(NextFrame(), (Lines{"k0", "k100", "k150"}));
}

Routine InnerTicks(Lines* log, int frames) {
    Guard guard{log, "inner"};
    for (int i = 0; i < frames; ++i) {
        co_await Wait::Frame();
        log->push_back("inner step");
    }
}

Routine OuterOfInner(Lines* log) {
    Guard guard{log, "outer"};
    co_await InnerTicks(log, 2);
    log->push_back("outer goes on");
    co_await Wait::Seconds(0.5);
    log->push_back("outer end");
}

TEST_F(SchedulerFixture, StoppingWhileANestedRoutineWaitsFreesInnerThenOuter) {
    RoutineHandle h = scheduler.Start(OuterOfInner(&log), &owner);
    EXPECT_EQ(NextFrame(), Lines{"inner step"});
    log.clear();
    scheduler.Stop(h);
    EXPECT_EQ(log, (Lines{"inner freed", "outer freed"}));
    EXPECT_EQ(NextFrame(), Lines{});
}

TEST_F(SchedulerFixture, ANestedRoutineHandsBackToItsOuterWhichKeepsItsOwnWait) {
    scheduler.Start(OuterOfInner(&log), &owner);
    Frames(1);
    EXPECT_EQ(NextFrame(), (Lines{"inner step", "inner freed", "outer goes on"}));
    Frames(28);
    EXPECT_EQ(NextFrame(), Lines{}) << "half a second has not passed since the outer began to wait";
    EXPECT_EQ(NextFrame(), (Lines{"outer end", "outer freed"}));
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

Routine PredicateThenFrames(std::shared_ptr<int> held, const bool* flag, Lines* log) {
    auto flagSet = [held, flag] { return *flag; };
    co_await Wait::Until(flagSet);
    log->push_back("flag");
    for (;;) {
        co_await Wait::Frame();
    }
}

TEST_F(SchedulerFixture, AWaitThatIsOverLetsGoOfWhatItsConditionHeld) {
    auto held = std::make_shared<int>(0);
    bool flag = false;
    scheduler.Start(PredicateThenFrames(held, &flag, &log), &owner);
    EXPECT_EQ(held.use_count(), 4) << "the routine's parameter, its local condition and the waiting copy";
    Frames(2);
    flag = true;
    Frames(2);
    EXPECT_EQ(log, Lines{"flag"});
    EXPECT_EQ(held.use_count(), 3) << "the waiting copy must go once the routine waits on frames";
}

// Waits on an awaitable that sets no wait of its own.
Routine SuspendsBare(Lines* log) {
    co_await Wait::Seconds(0.5);
    log->push_back("after seconds");
    co_await std::suspend_always{};
    log->push_back("after bare");
}

TEST_F(SchedulerFixture, ABareSuspensionKeepsThePreviousWait) {
    scheduler.Start(SuspendsBare(&log), &owner);
    Frames(30);
    EXPECT_EQ(log, Lines{"after seconds"});
    Frames(1);
    EXPECT_EQ(log, (Lines{"after seconds", "after bare"})) << "its deadline has passed already";
}

Routine WaitsOn(std::function<bool()> condition, Lines* log) {
    co_await Wait::Until(condition);
    log->push_back("condition met");
}

// A condition may start routines while it is checked; the scheduler's tables grow under it,
// and the condition (with what it captured) must still be whole when it returns. Its captures
// are small enough to live inside the condition itself, where a table's move would take them.
TEST_F(SchedulerFixture, AConditionThatStartsRoutinesWhileCheckedIsLeftWhole) {
    int checks = 0;
    auto spawning = [this, checks = &checks] {
        for (int i = 0; i < 64; ++i) {
            scheduler.Start(Ticker(&log, "spawned", Pace::HalfSecond, nullptr), &owner);
        }
        return ++*checks >= 2;
    };
    static_assert(sizeof(spawning) <= 16);
    scheduler.Start(WaitsOn(spawning, &log), &owner);
    Frames(2);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "condition met"), 1);
    EXPECT_EQ(scheduler.RunningCount(), 128u);
}

// Stopping its own routine frees the slot, which the routine started next takes: that one
// must neither step in this tick nor inherit the stopped routine's condition.
TEST_F(SchedulerFixture, AConditionThatStopsItsOwnRoutineHandsNothingOn) {
    RoutineHandle self;
    auto stopping = [this, self = &self] {
        scheduler.Stop(*self);
        scheduler.Start(Ticker(&log, "successor", Pace::Frame, nullptr), &owner);
        return true;
    };
    self = scheduler.Start(WaitsOn(stopping, &log), &owner);
    EXPECT_EQ(NextFrame(), Lines{});
    EXPECT_EQ(NextFrame(), Lines{"successor"});
    EXPECT_EQ(scheduler.RunningCount(), 1u);
}

TEST_F(SchedulerFixture, ARoutineStartedBeforeTheTickInTheSameFrameWaitsForTheNextFrame) {
    scheduler.SetClock(scaled, unscaled, ++frame);
    scheduler.Start(Ticker(&log, "early", Pace::HalfSecond, nullptr), &owner);
    scheduler.Start(Ticker(&log, "zero", Pace::Frame, nullptr), &owner);
    scheduler.Tick();
    EXPECT_EQ(log, Lines{});
    EXPECT_EQ(NextFrame(), Lines{"zero"});
}

} // namespace
