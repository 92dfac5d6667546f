/*
 * Checks when a coroutine started on a behaviour takes its steps, when it ends and when its frame
 * is destroyed. The small coroutines write lines into a log that the test owns, or record a frame
 * number, and the tests advance the host by hand. Between two host frames only the test's own
 * calls can add lines: StartRoutine runs a first step, while stopping, deactivating or destroying
 * frees frames. Comparing the whole log after such a call therefore shows what that call did and
 * in which order.
 */
#include "HookJournal.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Platform;
using CoreTest::HostFixture;

namespace {

// A behaviour that only hosts routines.
class Runner : public Behaviour {};

using Lines = std::vector<std::string>;

// Writes a line when the frame that holds it is destroyed, so a test sees when (and
// that) the scheduler freed a routine's frame.
struct FrameGuard {
    Lines* log;
    std::string name;
    // Runs in two situations: the coroutine body reaches its end, or the frame is destroyed while
    // suspended at a co_await. The pointer is not owned, so the log has to outlive the frame.
    ~FrameGuard() { log->push_back(name + " freed"); }
};

// Ends after as many frames as it has steps. With steps = 2 it writes "a0" at the start, "a1" in
// the next frame and "a end" in the one after; with 0 it ends without suspending. The name is
// taken by value because the coroutine reads it after the caller's temporary is gone.
Routine Steps(Lines* log, std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        log->push_back(name + std::to_string(i));
        co_await Wait::Frame();
    }
    log->push_back(name + " end");
}

// Has no end of its own, so a "freed" line can only come from outside: a stop, a deactivation, a
// destruction or the teardown. Tests usually clear the log after starting it to drop the "begin"
// line.
Routine Guarded(Lines* log, std::string name) {
    FrameGuard guard{log, name};
    log->push_back(name + " begin");
    for (;;) {
        co_await Wait::Frame();
        log->push_back(name + " step");
    }
}

class RoutineTest : public ::testing::Test, public HostFixture {
protected:
    // The routines write into `log`, which goes before the fixture's host.
    void TearDown() override { host.Clear(); }
    Runner* MakeRunner(const std::string& name = "R", Transform* parent = nullptr) {
        return SceneObject::Create(name, parent)->AddComponent<Runner>();
    }
    // One frame is 1/60 s, so a wait in seconds becomes a frame count by multiplying by 60: 0.05 s
    // is 3 frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            host.Frame(1.0 / 60);
        }
    }
    Lines log;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
    Runner* r = MakeRunner();
    RoutineHandle h = r->StartRoutine(Steps(&log, "a", 2));
    EXPECT_EQ(log, Lines{"a0"});
    EXPECT_TRUE(host.Routines().IsRunning(h));
    Frames(1);
    EXPECT_EQ(log, (Lines{"a0", "a1"}));
    Frames(1);
    EXPECT_EQ(log, (Lines{"a0", "a1", "a end"}));
    EXPECT_FALSE(host.Routines().IsRunning(h));

    // A routine that never suspends is over when StartRoutine returns.
    RoutineHandle done = r->StartRoutine(Steps(&log, "b", 0));
    // The routine with no steps has already ended, so the handle that comes back is empty. Callers
    // cannot take an empty handle as proof that nothing ran, since "b end" was written.
    EXPECT_FALSE(done);
    EXPECT_EQ(log.back(), "b end");
}

enum class WaitKind { Seconds, Realtime, Frame };

// Leaves *resumedAt untouched until the wait is over, so the caller's starting value of -1 means
// "still waiting". The frame number is read after the switch, in the step that the wait released.
Routine WaitOnce(WaitKind kind, double seconds, long* resumedAt) {
    switch (kind) {
    case WaitKind::Seconds:
        co_await Wait::Seconds(seconds);
        break;
    case WaitKind::Realtime:
        co_await Wait::SecondsRealtime(seconds);
        break;
    case WaitKind::Frame:
        co_await Wait::Frame();
        break;
    }
    *resumedAt = Time::FrameCount();
}

struct WaitCase {
    const char* name;
    WaitKind kind;
    double seconds;
    float timeScale;
    double frameDelta;
    long resumedAtFrame; // -1: still waiting after 200 frames
};

class WaitTest : public ::testing::TestWithParam<WaitCase>, public HostFixture {};

TEST_P(WaitTest, ResumesInTheExpectedFrame) {
    const WaitCase& c = GetParam();
    // Set before the routine starts, so that the wait runs under this time scale from its
    // beginning.
    Time::SetTimeScale(c.timeScale);
    auto* r = SceneObject::Create("R")->AddComponent<Runner>();
    long resumedAt = -1;
    r->StartRoutine(WaitOnce(c.kind, c.seconds, &resumedAt));
    // Stops at the first resume, so quick cases run few frames. The limit of 200 ends the case
    // that is expected to stay suspended, and resumedAt then still holds -1.
    for (int i = 0; i < 200 && resumedAt < 0; ++i) {
        host.Frame(c.frameDelta);
    }
    EXPECT_EQ(resumedAt, c.resumedAtFrame);
}

// The expected frame is the wait divided by the time that counts per frame. 0.5 s at 1/60 s gives
// 30 frames; at double speed a frame counts 1/30 s, giving 15, unless the wait is in real time. At
// scale zero scaled time adds nothing, so only real-time and frame waits end. A 5 s frame counts
// as 1/3 s, so a wait of 1 s takes 3 frames.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTest,
    ::testing::Values(WaitCase{"HalfSecondAt60Fps", WaitKind::Seconds, 0.5, 1, 1.0 / 60, 30},
                      WaitCase{"HalfSecondAtDoubleSpeed", WaitKind::Seconds, 0.5, 2, 1.0 / 60, 15},
                      WaitCase{"ScaledWaitStandsStillAtTimeScaleZero", WaitKind::Seconds, 0.5, 0, 1.0 / 60,
                               -1},
                      WaitCase{"RealtimeWaitRunsAtTimeScaleZero", WaitKind::Realtime, 0.5, 0, 1.0 / 60, 30},
                      WaitCase{"RealtimeWaitIgnoresDoubleSpeed", WaitKind::Realtime, 0.5, 2, 1.0 / 60, 30},
                      WaitCase{"ZeroSecondsStillWaitsOneFrame", WaitKind::Seconds, 0, 1, 1.0 / 60, 1},
                      WaitCase{"FrameWaitRunsAtTimeScaleZero", WaitKind::Frame, 0, 0, 1.0 / 60, 1},
                      WaitCase{"StalledFramesCountAsAThirdOfASecond", WaitKind::Seconds, 1.0, 1, 5.0, 3}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The condition captures the pointers, not the values, so it sees what the test writes to the flag
// between frames. The counter goes up on each evaluation, whether or not the flag is set.
Routine WaitForFlag(const bool* flag, int* checks, Lines* log) {
    co_await Wait::Until([flag, checks] {
        ++*checks;
        return *flag;
    });
    log->push_back("flag at " + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, UntilIsCheckedOncePerFrameFromTheNextFrameOn) {
    Runner* r = MakeRunner();
    bool flag = true;
    int checks = 0;
    r->StartRoutine(WaitForFlag(&flag, &checks, &log));
    EXPECT_EQ(checks, 0) << "a condition that already holds still waits for the next frame";
    Frames(1);
    EXPECT_EQ(log, Lines{"flag at 1"});

    flag = false;
    checks = 0;
    // The first routine ended in frame 1, so only this one evaluates a condition now. Frames 2, 3
    // and 4 each find the flag false, which makes three checks.
    r->StartRoutine(WaitForFlag(&flag, &checks, &log));
    Frames(3);
    EXPECT_EQ(checks, 3);
    flag = true;
    // Frame 5 makes the fourth check, finds the flag set and resumes the routine. Frame 6 adds no
    // check, because the wait is over.
    Frames(2);
    EXPECT_EQ(checks, 4);
    EXPECT_EQ(log.back(), "flag at 5");
}

Routine Inner(Lines* log, int frames) {
    log->push_back("inner begin");
    for (int i = 0; i < frames; ++i) {
        co_await Wait::Frame();
    }
    log->push_back("inner end");
}

// Only the outer routine is handed to StartRoutine; the inner one is driven through the co_await.
// With innerFrames = 2 the outer resumes in frame 2, in the same step that ends the inner, and
// finishes in frame 3.
Routine Outer(Lines* log, int innerFrames) {
    log->push_back("outer begin");
    co_await Inner(log, innerFrames);
    log->push_back("outer after inner");
    co_await Wait::Frame();
    log->push_back("outer end");
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    Runner* r = MakeRunner();
    RoutineHandle h = r->StartRoutine(Outer(&log, 2));
    EXPECT_EQ(log, (Lines{"outer begin", "inner begin"}));
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
    Frames(1);
    EXPECT_EQ(log, (Lines{"outer begin", "inner begin", "inner end", "outer after inner"}));
    Frames(1);
    EXPECT_EQ(log.back(), "outer end");
    EXPECT_FALSE(host.Routines().IsRunning(h));

    // An inner routine that never waits continues the outer one in the same step.
    log.clear();
    r->StartRoutine(Outer(&log, 0));
    EXPECT_EQ(log, (Lines{"outer begin", "inner begin", "inner end", "outer after inner"}));
}

// Throws after a wait, so the exception arises during a host frame and not inside the StartRoutine
// call of the test.
Routine Failing(Lines* log) {
    log->push_back("inner");
    co_await Wait::Frame();
    throw std::runtime_error("broken step");
}

Routine AwaitsFailing(Lines* log) {
    co_await Failing(log);
    log->push_back("outer went on");
}

TEST_F(RoutineTest, AFailingStepEndsTheRoutineWithAnError) {
    LogCapture capture;
    Runner* r = MakeRunner();
    RoutineHandle h = r->StartRoutine(AwaitsFailing(&log));
    // The exception comes in the first frame. The second frame shows that the ended routine is not
    // resumed and that no second error is logged.
    Frames(2);
    EXPECT_FALSE(host.Routines().IsRunning(h));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "A routine stopped with an error: broken step"));
    EXPECT_EQ(log, Lines{"inner"})
        << "the awaiting routine must not carry on as if the inner one had succeeded";
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

Routine RecoversFromFailing(Lines* log) {
    try {
        co_await Failing(log);
    } catch (const std::exception& ex) {
        log->push_back(std::string("caught ") + ex.what());
    }
    // C++ does not allow co_await inside a catch handler, so the wait has to come after the block.
    // Reaching "went on" one frame later shows that the routine still gets scheduled after it
    // caught the error.
    co_await Wait::Frame();
    log->push_back("went on");
}

TEST_F(RoutineTest, TheAwaitingRoutineCanCatchTheInnerFailure) {
    LogCapture capture;
    Runner* r = MakeRunner();
    r->StartRoutine(RecoversFromFailing(&log));
    Frames(2);
    EXPECT_EQ(log, (Lines{"inner", "caught broken step", "went on"}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(RoutineTest, StopOneAndStopAll) {
    Runner* r = MakeRunner("R");
    Runner* other = MakeRunner("Other");
    RoutineHandle a = r->StartRoutine(Guarded(&log, "a"));
    r->StartRoutine(Guarded(&log, "b"));
    other->StartRoutine(Guarded(&log, "c"));
    log.clear();

    r->StopRoutine(a);
    EXPECT_FALSE(a) << "the handle passed by reference is cleared";
    // The frame is freed inside the StopRoutine call, before another host frame runs. "b" belongs
    // to the same behaviour and goes on, which the next check shows.
    EXPECT_EQ(log, Lines{"a freed"});
    Frames(1);
    EXPECT_EQ(log, (Lines{"a freed", "b step", "c step"}));

    log.clear();
    r->StopAllRoutines();
    EXPECT_EQ(log, Lines{"b freed"});
    Frames(1);
    EXPECT_EQ(log, (Lines{"b freed", "c step"}));
}

TEST_F(RoutineTest, StopAllAmongManyOwnersStopsExactlyThatOwnersRoutines) {
    // Owners start their routines interleaved, and short ones end and hand their slots
    // to other owners, so each owner's routines sit scattered among everyone's.
    constexpr int Owners = 12;
    std::vector<Runner*> runners;
    for (int o = 0; o < Owners; ++o) {
        runners.push_back(MakeRunner("R" + std::to_string(o)));
    }
    auto name = [](int owner, int round) {
        return "o" + std::to_string(owner) + "r" + std::to_string(round);
    };
    // A short routine ends in the frame that closes its round, so the following round starts with
    // twelve ended routines behind it. The long ones stay and pile up to three per owner.
    for (int round = 0; round < 3; ++round) {
        for (int o = 0; o < Owners; ++o) {
            runners[static_cast<size_t>(o)]->StartRoutine(Steps(&log, "short", 1));
            // 5 and 12 share no factor, so o * 5 + round modulo 12 visits each owner once per
            // round, in a scattered order. Round 0 goes 0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7.
            runners[static_cast<size_t>((o * 5 + round) % Owners)]->StartRoutine(
                Guarded(&log, name((o * 5 + round) % Owners, round)));
        }
        Frames(1);
    }
    log.clear();

    for (int o = 0; o < Owners; o += 3) {
        runners[static_cast<size_t>(o)]->StopAllRoutines();
    }
    runners[0]->StopAllRoutines(); // nothing left to stop
    Lines freed = log;
    // Both lists are sorted because the order in which one owner's routines are freed is not part
    // of the rule. Owners 0, 3, 6 and 9 had three routines each, so twelve lines are expected.
    std::sort(freed.begin(), freed.end());
    Lines expectedFreed;
    for (int o = 0; o < Owners; o += 3) {
        for (int round = 0; round < 3; ++round) {
            expectedFreed.push_back(name(o, round) + " freed");
        }
    }
    std::sort(expectedFreed.begin(), expectedFreed.end());
    EXPECT_EQ(freed, expectedFreed);

    log.clear();
    Frames(1);
    // Rebuilt with the same loops and the same formula as the starts, minus the stopped owners,
    // and left unsorted because here the order counts. Eight owners with three routines give 24
    // lines.
    Lines expectedSteps;
    for (int round = 0; round < 3; ++round) {
        for (int o = 0; o < Owners; ++o) {
            int owner = (o * 5 + round) % Owners;
            if (owner % 3 != 0) {
                expectedSteps.push_back(name(owner, round) + " step");
            }
        }
    }
    EXPECT_EQ(log, expectedSteps) << "the others go on in the order they were started";

    // An owner stopped once may start again and be stopped again.
    runners[3]->StartRoutine(Guarded(&log, "again"));
    log.clear();
    runners[3]->StopAllRoutines();
    EXPECT_EQ(log, Lines{"again freed"});
}

TEST_F(RoutineTest, StaleHandleDoesNotStopTheRoutineThatReusedItsSlot) {
    Runner* r = MakeRunner();
    // The handle is const, so stopping through it cannot clear it, and it goes on naming the
    // routine that ended. Only a check that the slot still holds that same routine keeps "b"
    // alive.
    const RoutineHandle first = r->StartRoutine(Steps(&log, "a", 1));
    Frames(1); // "a" ends and frees its slot
    r->StartRoutine(Guarded(&log, "b"));
    log.clear();
    r->StopRoutine(first);
    Frames(1);
    EXPECT_EQ(log, Lines{"b step"});
}

TEST_F(RoutineTest, RoutinesStepInTheOrderTheyWereStarted) {
    Runner* r = MakeRunner();
    r->StartRoutine(Steps(&log, "a", 1));
    r->StartRoutine(Guarded(&log, "b"));
    Frames(1); // "a" ends; its slot is free for the next routine
    // "c" is started after "b" but may sit in the earlier slot that "a" left. Walking the slots in
    // index order would then step "c" first, so the order of starting has to be kept apart from
    // the slots.
    r->StartRoutine(Guarded(&log, "c"));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (Lines{"b step", "c step"}));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesButDisablingTheBehaviourDoesNot) {
    Runner* parentRunner = MakeRunner("P");
    Runner* child = MakeRunner("C", parentRunner->GetTransform());
    child->StartRoutine(Guarded(&log, "c"));
    log.clear();

    child->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(log, Lines{"c step"}) << "a disabled behaviour keeps its routines";

    log.clear();
    parentRunner->GetSceneObject()->SetActive(false);
    EXPECT_EQ(log, Lines{"c freed"}) << "deactivating an ancestor stops them at once";
    parentRunner->GetSceneObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(log, Lines{"c freed"}) << "and they do not come back";
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectWarnsAndRunsNothing) {
    LogCapture capture;
    Runner* r = MakeRunner("Sleeper");
    r->GetSceneObject()->SetActive(false);
    RoutineHandle h = r->StartRoutine(Guarded(&log, "a"));
    EXPECT_FALSE(h);
    // An empty log rules out "a begin" and also "a freed": the body was not entered, so its guard
    // was never constructed.
    EXPECT_EQ(log, Lines{}) << "not even the first step runs";
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "Routine couldn't be started because the object 'Sleeper' is inactive."));
}

// Touches its owner after every wait: if the scheduler resumed it after the owner was
// freed, the address sanitizer would report it.
Routine TouchOwner(Runner* owner, Lines* log) {
    FrameGuard guard{log, "touch"};
    for (;;) {
        co_await Wait::Seconds(0.05);
        log->push_back(owner->Name());
    }
}

TEST_F(RoutineTest, OwnerDestroyedWhileWaitingFreesTheFrameAndNeverResumes) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        log.clear();
        Runner* r = MakeRunner("Owner");
        r->StartRoutine(TouchOwner(r, &log));
        // The wait of 0.05 s is over after about three frames and the next one would end after
        // about six, so four frames leave exactly one line from the owner.
        Frames(4);
        ASSERT_EQ(log, Lines{"Owner"});
        if (immediate) {
            SceneObject::DestroyImmediate(r->GetSceneObject());
        } else {
            SceneObject::Destroy(r->GetSceneObject());
            // Destroy takes effect in the course of a frame, so this branch needs one before the
            // check, while DestroyImmediate has done its work on return. The 30 frames that follow
            // would cover about ten more waits.
            Frames(1);
        }
        EXPECT_EQ(log.back(), "touch freed");
        size_t before = log.size();
        Frames(30);
        EXPECT_EQ(log.size(), before);
        EXPECT_EQ(host.Routines().RunningCount(), 0u);
    }
}

TEST_F(RoutineTest, OwnerComponentDestroyedAloneStopsItsRoutines) {
    Runner* r = MakeRunner("Owner");
    r->StartRoutine(TouchOwner(r, &log));
    // Only the component goes; its scene object stays. No frame has run yet, so the log holds
    // nothing from the owner itself, and ten further frames would give it time to show a wrong
    // resume.
    SceneObject::DestroyImmediate(r);
    EXPECT_EQ(log, Lines{"touch freed"});
    Frames(10);
    EXPECT_EQ(log, Lines{"touch freed"});
}

Routine StopsItself(Runner* owner, RoutineHandle* self, Lines* log) {
    FrameGuard guard{log, "self"};
    // The handle is only stored once StartRoutine has returned, which is after this first step.
    // Reading *self before the wait would see the empty handle.
    co_await Wait::Frame();
    // The stop arrives while this very frame is executing. Destroying it here would pull the
    // locals from under the next line, so the scheduler has to hold the release back until the
    // step suspends.
    owner->StopRoutine(*self);
    log->push_back("rest of the step");
    co_await Wait::Frame();
    log->push_back("never");
}

TEST_F(RoutineTest, RoutineStoppingItselfFinishesItsStepAndIsFreedAfterIt) {
    Runner* r = MakeRunner();
    RoutineHandle handle;
    handle = r->StartRoutine(StopsItself(r, &handle, &log));
    Frames(3);
    EXPECT_EQ(log, (Lines{"rest of the step", "self freed"}));
    EXPECT_FALSE(host.Routines().IsRunning(handle));
}

Routine DestroysItsOwner(SceneObject* owner, Lines* log) {
    FrameGuard guard{log, "killer"};
    co_await Wait::Frame();
    // From here on the owner pointer dangles, and the rest of the step uses only the log. The
    // frame itself must outlast the object that it was started on.
    SceneObject::DestroyImmediate(owner);
    log->push_back("owner gone");
    co_await Wait::Frame();
    log->push_back("never");
}

TEST_F(RoutineTest, RoutineDestroyingItsOwnerIsFreedAfterItsStep) {
    Runner* r = MakeRunner();
    Ref<Runner> ref(r);
    r->StartRoutine(DestroysItsOwner(r->GetSceneObject(), &log));
    Frames(3);
    EXPECT_EQ(log, (Lines{"owner gone", "killer freed"}));
    EXPECT_FALSE(ref);
}

Routine StartsAnother(Runner* other, Lines* log) {
    log->push_back("outer first step");
    co_await Wait::Frame();
    // Starts a routine from within a running step, so the scheduler's records can change while it
    // is stepping. The nested first step runs before this call returns, which puts "started
    // inside0" ahead of "outer after start".
    other->StartRoutine(Steps(log, "started inside", 2));
    log->push_back("outer after start");
    co_await Wait::Frame();
    log->push_back("outer end");
}

TEST_F(RoutineTest, RoutineStartedDuringATickRunsItsFirstStepAtOnceAndWaitsForTheNextFrame) {
    Runner* a = MakeRunner("A");
    Runner* b = MakeRunner("B");
    a->StartRoutine(StartsAnother(b, &log));
    Frames(1);
    EXPECT_EQ(log, (Lines{"outer first step", "started inside0", "outer after start"}));
    Frames(1);
    EXPECT_EQ(log, (Lines{"outer first step", "started inside0", "outer after start", "outer end",
                          "started inside1"}));
}

// The step of a routine that starts a second routine whose first step deactivates
// the first routine's object: the first routine is stopped while it is still running.
Routine DeactivatesObject(SceneObject* target, Lines* log) {
    target->SetActive(false);
    log->push_back("deactivated");
    // This keyword makes the function a coroutine, as it has no wait. The routine therefore ends
    // in its first step, inside the StartRoutine call of the victim.
    co_return;
}

Routine StartsTheDeactivator(Runner* helper, SceneObject* self, Lines* log) {
    FrameGuard guard{log, "victim"};
    std::string local = "local state of the running step";
    co_await Wait::Frame();
    helper->StartRoutine(DeactivatesObject(self, log));
    log->push_back(local); // the frame must still be alive here
    co_await Wait::Frame();
    log->push_back("never");
}

TEST_F(RoutineTest, RoutineStoppedByAnotherRoutineItStartedFinishesItsStep) {
    Runner* victim = MakeRunner("Victim");
    // The helper needs an object of its own: a routine started on the deactivated victim would be
    // refused.
    Runner* helper = MakeRunner("Helper");
    victim->StartRoutine(StartsTheDeactivator(helper, victim->GetSceneObject(), &log));
    Frames(3);
    EXPECT_EQ(log, (Lines{"deactivated", "local state of the running step", "victim freed"}));
    EXPECT_EQ(host.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, TearingDownTheHostFreesWaitingRoutines) {
    {
        Runner* r = MakeRunner();
        r->StartRoutine(Guarded(&log, "a"));
        // Suspended inside the awaited Inner, so the teardown also meets a routine with another
        // one nested in it, not just a plain wait.
        r->StartRoutine(Outer(&log, 5));
        host.Clear();
    }
    EXPECT_NE(std::find(log.begin(), log.end(), "a freed"), log.end());
    EXPECT_EQ(host.Routines().RunningCount(), 0u);
}

} // namespace
