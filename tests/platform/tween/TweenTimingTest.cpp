/*
 * Plays tweens over simulated frames and checks the value they leave behind, the callbacks they
 * raise and the time they count. The fixture supplies one float, value, with FloatTween to animate
 * it, Note to log a callback in events, and Frames to run frames, a tenth of a second each unless
 * a step is given. A tween made between frames moves nothing until a frame runs, so the tests
 * create it, step, then compare. Expected values follow from start + (end - start) * ease(elapsed
 * / duration).
 */
#include "TweenFixture.h"

#include "platform/core/Behaviour.h"

#include <cmath>

namespace Platform::TweenTests {

using TweenTiming = TweenFixture;

TEST_F(TweenTiming, FloatTweenFollowsItsEaseAndLandsExactlyOnTheEnd) {
    value = 2;
    Tween t = FloatTween(0.7f, 1.0f).SetEase(Ease::Linear).OnComplete(Note("complete"));
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(value, 2) << "nothing moves before the first tween phase";
    Frames(4);
    // Four frames are 0.4 of the way from 2 to 0.7, so 2 - 1.3 * 0.4 = 1.48.
    EXPECT_NEAR(value, 2 + (0.7f - 2) * 0.4f, 1e-5f);
    EXPECT_NEAR(t.Elapsed(), 0.4f, 1e-5f);
    Frames(6);
    // Exact equality, not a tolerance: ten steps of 0.1 need not add up to 1 in floating point,
    // yet the end value has to come out unrounded.
    EXPECT_EQ(value, 0.7f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    // Extra frames would expose a completion callback that fires twice.
    Frames(3);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTiming, UnsetEasePlaysAsOutQuad) {
    FloatTween(1, 1);
    Frames(5);
    // Half-way, OutQuad gives 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenTiming, TheStartValueIsReadWhenTheDelayEnds) {
    Tween t = FloatTween(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(3);
    value = 5; // someone else moved the property during the delay
    Frames(2);
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(t.IsPlaying()) << "a tween waiting out its delay counts as playing";
    Frames(5);
    // Half of the way from 5 to 10. A start read at creation, 0, would give 5 here instead.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST_F(TweenTiming, ScaledTimeStandsStillAtTimeScaleZeroWhileUnscaledRunsOn) {
    float unscaled = 0;
    Tween scaled = FloatTween(1, 1).SetEase(Ease::Linear).SetDelay(0.2f);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.2f)
        .SetUpdate(true);
    Frames(1);
    Time::SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(value, 0) << "scaled delay stood still";
    // Six unscaled frames are 0.6 s; less the 0.2 s delay, 0.4 s of the tween has played.
    EXPECT_NEAR(unscaled, 0.4f, 1e-5f);
    EXPECT_TRUE(scaled.IsPlaying());
    Time::SetTimeScale(1);
    // One frame uses up the 0.1 s of delay left from before the stop, and the second moves the
    // value by 0.1.
    Frames(2);
    EXPECT_NEAR(value, 0.1f, 1e-5f);
}

TEST_F(TweenTiming, TimeScaleStretchesScaledTweens) {
    FloatTween(1, 1).SetEase(Ease::Linear);
    Time::SetTimeScale(0.5f);
    Frames(4);
    EXPECT_NEAR(value, 0.2f, 1e-5f);
}

namespace {
// Starts a zero-length tween in its first update and notes the frame it completes in.
class ZeroLengthStarter : public Behaviour {
public:
    // Both fields hold -1 until set; startedIn also keeps Update from starting a second tween.
    long startedIn = -1;
    long completedIn = -1;

protected:
    void Update() override {
        if (startedIn < 0) {
            startedIn = Time::FrameCount();
            Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.0f).OnComplete([this] {
                completedIn = Time::FrameCount();
            });
        }
    }
};
} // namespace

TEST_F(TweenTiming, ZeroLengthTweenCompletesInItsFirstTweenPhase) {
    // Made during a frame's updates: complete before that frame renders.
    auto* starter = SceneObject::Create("Starter")->AddComponent<ZeroLengthStarter>();
    Frames(1);
    EXPECT_EQ(starter->completedIn, starter->startedIn);

    // Made outside a frame: complete in the next one, even with the time scale at 0.
    Time::SetTimeScale(0);
    value = 3;
    // Even a zero-length tween is not applied on creation, so the value has to stay 3 until a
    // frame runs.
    Tween t = FloatTween(9, 0).OnComplete(Note("complete"));
    EXPECT_EQ(value, 3);
    Frames(1);
    EXPECT_EQ(value, 9);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTiming, TweenMadeInACallbackStartsInTheNextFrame) {
    float second = 0;
    FloatTween(1, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
        Tweens::To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 0.0f);
    });
    // One 0.1 s frame finishes the first tween and runs its callback. The inner tween has no
    // length, so only the rule that it waits a frame keeps second at 0.
    Frames(1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(second, 0);
    Frames(1);
    EXPECT_EQ(second, 1);
}

// One row of the loop table. A negative loops never ends, and 0 plays once.
struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    std::vector<float> expected; // value after each 0.25 s step, linear 0 -> 1 over 1 s
};

class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, RepetitionsRunAsTheirTypeSays) {
    const LoopCase& c = GetParam();
    int completes = 0;
    FloatTween(1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
    for (size_t i = 0; i < c.expected.size(); ++i) {
        Frames(1, 0.25);
        EXPECT_NEAR(value, c.expected[i], 1e-4f) << "after step " << i + 1;
    }
    // Two more seconds past the table would reveal a repeated completion; endless loops must not
    // have completed at all.
    Frames(8, 0.25);
    EXPECT_EQ(completes, c.loops < 0 ? 0 : 1);
}

// Where repetitions meet, at 1 s, Restart already shows the next start, 0, while its last
// repetition rests on 1. Yoyo with two repetitions ends back on 0, and Incremental adds the whole
// distance each time, so three end on 3. The doubled last entry in the finite rows checks that the
// value then stays put. The names become test name suffixes, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Types, TweenLoops,
    ::testing::Values(
        LoopCase{"Restart", LoopType::Restart, 2, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1, 1}},
        LoopCase{"Yoyo", LoopType::Yoyo, 2, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0}},
        LoopCase{"Incremental",
                 LoopType::Incremental,
                 3,
                 {0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2, 2.25f, 2.5f, 2.75f, 3, 3}},
        LoopCase{"ZeroPlaysOnce", LoopType::Yoyo, 0, {0.25f, 0.5f, 0.75f, 1, 1}},
        LoopCase{"EndlessYoyo", LoopType::Yoyo, -1, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TweenTiming, IncrementalStepsOfHalfASecondUseTheirOwnDurations) {
    // Incremental loops with 0.5 s repetitions stepped by 0.25 s.
    FloatTween(2, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Incremental);
    // 0.75 s is one full repetition, 0 to 2, plus half of the next, which adds 1.
    Frames(3, 0.25);
    EXPECT_NEAR(value, 3, 1e-4f);
}

TEST_F(TweenTiming, EndlessLoopsCompleteAtTheEndOfAForwardRepetition) {
    Tween t =
        FloatTween(1, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("complete"));
    EXPECT_TRUE(std::isinf(t.Duration()));
    Frames(13); // 1.3 s: going back, at 0.7
    EXPECT_NEAR(value, 0.7f, 1e-4f);
    // Completing on the way back goes to 1, the end of a forward run, and not to 0 where the
    // return would stop.
    t.Complete();
    EXPECT_EQ(value, 1);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
}

TEST_F(TweenTiming, PauseHoldsTheTweenAndPlayResumesIt) {
    Tween t = FloatTween(1, 1).SetEase(Ease::Linear);
    Frames(2);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Frames(5);
    EXPECT_NEAR(value, 0.2f, 1e-5f);
    t.TogglePause();
    EXPECT_TRUE(t.IsPlaying());
    Frames(1);
    EXPECT_NEAR(value, 0.3f, 1e-5f);
    // Paused and resumed between two frames, so no time is lost.
    t.TogglePause();
    t.Play();
    Frames(1);
    EXPECT_NEAR(value, 0.4f, 1e-5f);
}

TEST_F(TweenTiming, ManualTweensAdvanceOnlyWhenAsked) {
    FloatTween(1, 1).SetEase(Ease::Linear).SetUpdate(UpdateType::Manual);
    Frames(3);
    EXPECT_EQ(value, 0);
    TweenManager::Get().ManualUpdate(0.5f, 0.5f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST_F(TweenTiming, CustomCurvesAndFunctionsEaseTheTween) {
    Tween curve =
        FloatTween(10, 1).SetEase(AnimationCurve::Linear(0, 0, 1, 2)); // twice as fast, overshooting
    Frames(3);
    // The curve reads 0.6 at 0.3 s, so 10 * 0.6 = 6.
    EXPECT_NEAR(value, 6, 1e-4f);
    // Killed so that it stops writing value; the reset then gives the next tween a start of 0.
    curve.Kill();
    value = 0;
    FloatTween(10, 1).SetEase([](float t) { return t * t * t; });
    Frames(5);
    EXPECT_NEAR(value, 1.25f, 1e-4f);
}

TEST_F(TweenTiming, BadDurationsPlayAsZeroLengthWithAWarning) {
    FloatTween(4, NAN);
    FloatTween(5, -1);
    // One warning for each bad duration. Both tweens end in the next frame, and the later one
    // writes last, leaving 5.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    Frames(1);
    EXPECT_EQ(value, 5);
}

TEST_F(TweenTiming, LaterTweensOfOnePropertyWin) {
    FloatTween(1, 1).SetEase(Ease::Linear);
    FloatTween(-1, 1).SetEase(Ease::Linear);
    // The later one reads its start after the earlier one's first step (0.1) and
    // overwrites it every frame.
    Frames(5);
    // 0.1 - 1.1 * 0.5 = -0.45.
    EXPECT_NEAR(value, 0.1f + (-1 - 0.1f) * 0.5f, 1e-5f);
    Frames(5);
    EXPECT_EQ(value, -1);
}

} // namespace Platform::TweenTests
