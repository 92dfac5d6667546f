#include "platform/tween/Easing.h"
#include "platform/tween/AnimationCurve.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Platform::TweenTests {

namespace {

struct Family {
    const char* name;
    Ease in, out, inOut;
    bool overshoots;
};

const Family Families[] = {
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, false},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, false},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, false},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, false},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, false},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, false},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, false},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, true},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, true},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, false},
};

} // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (const Family& f : Families) {
        for (Ease e : {f.in, f.out, f.inOut}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(static_cast<int>(e)));
            EXPECT_FLOAT_EQ(Easing::Evaluate(e, 0), 0);
            EXPECT_EQ(Easing::Evaluate(e, 1), 1.0f);
        }
    }
    EXPECT_EQ(Easing::Evaluate(Ease::Linear, 0.25f), 0.25f);
}

TEST(Easing, OutMirrorsInAndInOutIsSymmetricAboutItsMidpoint) {
    for (const Family& f : Families) {
        SCOPED_TRACE(f.name);
        EXPECT_NEAR(Easing::Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
        for (float t : {0.1f, 0.3f, 0.45f, 0.8f}) {
            EXPECT_NEAR(Easing::Evaluate(f.out, t), 1 - Easing::Evaluate(f.in, 1 - t), 1e-5f) << t;
            EXPECT_NEAR(Easing::Evaluate(f.inOut, t), 1 - Easing::Evaluate(f.inOut, 1 - t), 1e-5f) << t;
        }
    }
}

TEST(Easing, OnlyBackAndElasticLeaveTheUnitRange) {
    for (const Family& f : Families) {
        SCOPED_TRACE(f.name);
        float low = 0, high = 1;
        for (int i = 1; i < 200; ++i) {
            float t = static_cast<float>(i) / 200;
            low = std::min({low, Easing::Evaluate(f.in, t), Easing::Evaluate(f.inOut, t)});
            high = std::max({high, Easing::Evaluate(f.out, t), Easing::Evaluate(f.inOut, t)});
        }
        if (f.overshoots) {
            EXPECT_LT(low, -0.01f);
            EXPECT_GT(high, 1.01f);
        } else {
            EXPECT_GE(low, -1e-6f);
            EXPECT_LE(high, 1 + 1e-6f);
        }
    }
    // The usual back overshoot is about ten per cent.
    float peak = 0;
    for (int i = 1; i < 1000; ++i) {
        peak = std::max(peak, Easing::Evaluate(Ease::OutBack, i / 1000.0f));
    }
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    // A larger overshoot parameter overshoots further.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.6f, 4.0f, NAN), Easing::Evaluate(Ease::OutBack, 0.6f));
}

TEST(Easing, UnsetPlaysAsOutQuad) {
    EXPECT_EQ(Easing::Resolve(Ease::Unset), Ease::OutQuad);
    for (float t : {0.2f, 0.5f, 0.9f}) {
        EXPECT_EQ(Easing::Evaluate(Ease::Unset, t), Easing::Evaluate(Ease::OutQuad, t));
        EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, t), 1 - (1 - t) * (1 - t));
    }
}

TEST(Easing, FlashesAlternateBetweenTheEndsAndSettleByCount) {
    // Three flashes: up, down, up again; the peaks and troughs fall on thirds.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1 / 3.0f, 3, 0), 1, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 2 / 3.0f, 3, 0), 0, 1e-5f);
    EXPECT_EQ(Easing::Evaluate(Ease::Flash, 1, 3, 0), 1.0f);
    EXPECT_EQ(Easing::Evaluate(Ease::Flash, 1, 2, 0), 0.0f) << "an even count ends on the start value";
    for (Ease e : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
        EXPECT_EQ(Easing::Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1), 1.0f) << "default count is odd";
    }
    // A positive period makes the flashes die down: the trough before the end rises.
    EXPECT_GT(Easing::Evaluate(Ease::Flash, 2 / 3.0f, 3, 1), 0.5f);
    // A negative one makes them grow: the first peak stays low.
    EXPECT_LT(Easing::Evaluate(Ease::Flash, 1 / 3.0f, 3, -1), 0.5f);
}

TEST(AnimationCurve, InterpolatesBetweenKeysAndHoldsOutside) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(linear.Evaluate(3), 2);

    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f) << "flat tangents start slowly";

    // Keys given out of order still describe the same curve.
    AnimationCurve shuffled({{1, 1, 0, 0}, {0, 0, 0, 0}, {0.5f, 2, 0, 0}});
    EXPECT_FLOAT_EQ(shuffled.Evaluate(0.5f), 2);
    EXPECT_FLOAT_EQ(shuffled.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

} // namespace Platform::TweenTests
