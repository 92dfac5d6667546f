/*
 * Checks how Time turns the real step given to SceneHost::Frame into scaled and unscaled clocks. A
 * Clock behaviour copies the values during Update, and the step cases compare them after one
 * frame. The other tests run many frames to check the totals, then build a second host to check
 * that the static clock state starts over.
 */
#include "HookJournal.h"

#include "platform/core/Time.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Platform;
using CoreTest::HostFixture;

namespace {

// Reads the clock from inside Update, where game code reads it.
class Clock : public Behaviour {
public:
    // No case expects -1, so a Clock whose Update did not run fails the comparison.
    float delta = -1, unscaledDelta = -1;
    long frame = -1;

protected:
    void Update() override {
        delta = Time::DeltaTime();
        unscaledDelta = Time::UnscaledDeltaTime();
        frame = Time::FrameCount();
    }
};

struct StepCase {
    const char* name;
    double realDelta;
    float timeScale;
    float delta, unscaledDelta;
};

class TimeStepTest : public ::testing::TestWithParam<StepCase>, public HostFixture {};

TEST_P(TimeStepTest, DeltaIsTheClampedRealStepTimesTheScale) {
    const StepCase& c = GetParam();
    auto* clock = SceneObject::Create("Clock")->AddComponent<Clock>();
    Time::SetTimeScale(c.timeScale);
    host.Frame(c.realDelta);
    // The clamp comes before the scale: a 2.0 second step at scale 2 is first cut to 1/3, then
    // doubled to 2/3. Scaling first would give 4.0, cut to 1/3.
    EXPECT_FLOAT_EQ(clock->delta, c.delta);
    EXPECT_FLOAT_EQ(clock->unscaledDelta, c.unscaledDelta);
    EXPECT_EQ(clock->frame, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TimeStepTest,
    ::testing::Values(StepCase{"Normal", 1.0 / 60, 1, 1.0f / 60, 1.0f / 60},
                      StepCase{"HalfSpeed", 0.1, 0.5f, 0.05f, 0.1f}, StepCase{"Paused", 0.1, 0, 0, 0.1f},
                      StepCase{"StallIsClamped", 2.0, 1, 1.0f / 3, 1.0f / 3},
                      StepCase{"StallIsClampedBeforeScaling", 2.0, 2, 2.0f / 3, 1.0f / 3},
                      StepCase{"NegativeStepIsZero", -1.0, 1, 0, 0},
                      StepCase{"NotANumberIsZero", std::nan(""), 1, 0, 0},
                      StepCase{"NegativeScaleIsAPause", 0.1, -1, 0, 0.1f}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class TimeTest : public ::testing::Test, public HostFixture {};

TEST_F(TimeTest, ScaledTimeStopsWhileUnscaledTimeAndFramesRunOn) {
    for (int i = 0; i < 30; ++i) {
        host.Frame(0.1);
    }
    Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) {
        host.Frame(0.1);
    }
    // Scaled time gets the 30 frames before the pause, 30 * 0.1 = 3.0, while unscaled time gets
    // all 40, which makes 4.0. The tolerance absorbs the rounding from adding 0.1 repeatedly.
    EXPECT_NEAR(Time::TimeSinceStart(), 3.0, 1e-9);
    EXPECT_NEAR(Time::UnscaledTime(), 4.0, 1e-9);
    EXPECT_EQ(Time::FrameCount(), 40);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Time::SetTargetFrameRate(60);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST(TimeResetTest, ANewHostStartsTheClockAfresh) {
    {
        // The inner block ends this host before the next is built, leaving a changed scale and one
        // counted frame for the new host to reset.
        SceneHost host;
        Time::SetTimeScale(0.25f);
        host.Frame(0.2);
    }
    SceneHost host;
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::TimeSinceStart(), 0.0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

} // namespace
