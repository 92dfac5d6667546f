/*
 * Checks the easing functions as plain maths, with no scene or host running. Two tables drive most
 * of the tests: one groups the in, out and in-out form of a shape so that shared properties can be
 * checked in one loop, the other pins single points to numbers worked out by hand. Properties such
 * as mirroring catch a wrong formula between the tabulated points, while the table catches an
 * error that keeps the symmetry. The last test covers keyframed curves, which take their shape
 * from keys instead of an enum value.
 */
#include "platform/tween/Easing.h"
#include "platform/tween/AnimationCurve.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Platform::TweenTests {

namespace {

struct Family {
    const char* name;
    Ease in, out, inOut;
    // Selects which range check the family gets: true demands a visible excursion beyond 0 and 1,
    // false allows only rounding error.
    bool overshoots;
};

// A new family added here is picked up by the end point, symmetry and range tests without further
// code; its reference values still have to be added separately.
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

// Reference values worked out from the usual closed forms (for example in-out cubic is
// 4t^3 below one half and 1 - (2 - 2t)^3 / 2 above; out-elastic is
// 2^(-10t) sin((10t - 0.75) 2pi/3) + 1; flashes are 1/2 - 1/2 cos(3 pi x) on quad-eased
// time x), at a point in each half so both branches of the in-out forms are checked.
struct Reference {
    // The enum value also indexes the name table when a check fails, so the message can say which
    // curve was wrong.
    Ease ease;
    float t;
    float expected;
};

// Two worked rows: out-quart at 0.2 is 1 - 0.8^4 = 1 - 0.4096 = 0.5904, and in-expo at 0.7 is
// 2^(10 * (0.7 - 1)) = 2^-3 = 0.125. Irrational results are rounded to six decimals, so they can't
// be compared exactly.
const Reference References[] = {
    {Ease::InSine, 0.2f, 0.048943f},     {Ease::InSine, 0.7f, 0.546010f},
    {Ease::OutSine, 0.2f, 0.309017f},    {Ease::OutSine, 0.7f, 0.891007f},
    {Ease::InOutSine, 0.2f, 0.095492f},  {Ease::InOutSine, 0.7f, 0.793893f},
    {Ease::InQuad, 0.2f, 0.04f},         {Ease::InQuad, 0.7f, 0.49f},
    {Ease::OutQuad, 0.2f, 0.36f},        {Ease::OutQuad, 0.7f, 0.91f},
    {Ease::InOutQuad, 0.2f, 0.08f},      {Ease::InOutQuad, 0.7f, 0.82f},
    {Ease::InCubic, 0.2f, 0.008f},       {Ease::InCubic, 0.7f, 0.343f},
    {Ease::OutCubic, 0.2f, 0.488f},      {Ease::OutCubic, 0.7f, 0.973f},
    {Ease::InOutCubic, 0.2f, 0.032f},    {Ease::InOutCubic, 0.7f, 0.892f},
    {Ease::InQuart, 0.2f, 0.0016f},      {Ease::InQuart, 0.7f, 0.2401f},
    {Ease::OutQuart, 0.2f, 0.5904f},     {Ease::OutQuart, 0.7f, 0.9919f},
    {Ease::InOutQuart, 0.2f, 0.0128f},   {Ease::InOutQuart, 0.7f, 0.9352f},
    {Ease::InQuint, 0.2f, 0.00032f},     {Ease::InQuint, 0.7f, 0.16807f},
    {Ease::OutQuint, 0.2f, 0.67232f},    {Ease::OutQuint, 0.7f, 0.99757f},
    {Ease::InOutQuint, 0.2f, 0.00512f},  {Ease::InOutQuint, 0.7f, 0.96112f},
    {Ease::InExpo, 0.2f, 0.00390625f},   {Ease::InExpo, 0.7f, 0.125f},
    {Ease::OutExpo, 0.2f, 0.75f},        {Ease::OutExpo, 0.7f, 0.9921875f},
    {Ease::InOutExpo, 0.2f, 0.0078125f}, {Ease::InOutExpo, 0.7f, 0.96875f},
    {Ease::InCirc, 0.2f, 0.020204f},     {Ease::InCirc, 0.7f, 0.285857f},
    {Ease::OutCirc, 0.2f, 0.6f},         {Ease::OutCirc, 0.7f, 0.953939f},
    {Ease::InOutCirc, 0.2f, 0.041742f},  {Ease::InOutCirc, 0.7f, 0.9f},
    {Ease::InBack, 0.2f, -0.046451f},    {Ease::InBack, 0.7f, 0.092868f},
    {Ease::OutBack, 0.2f, 0.705802f},    {Ease::OutBack, 0.7f, 1.080200f},
    {Ease::InOutBack, 0.2f, -0.092556f}, {Ease::InOutBack, 0.7f, 1.078833f},
    {Ease::InElastic, 0.2f, -0.001953f}, {Ease::InElastic, 0.7f, 0.125f},
    {Ease::OutElastic, 0.2f, 1.125f},    {Ease::OutElastic, 0.7f, 1.003906f},
    {Ease::InBounce, 0.2f, 0.06f},       {Ease::InBounce, 0.7f, 0.319375f},
    {Ease::OutBounce, 0.2f, 0.3025f},    {Ease::OutBounce, 0.7f, 0.930625f},
    {Ease::InOutBounce, 0.2f, 0.11375f}, {Ease::InOutBounce, 0.7f, 0.955f},
    {Ease::Flash, 0.2f, 0.654508f},      {Ease::Flash, 0.7f, 0.024472f},
    {Ease::InFlash, 0.2f, 0.035112f},    {Ease::InFlash, 0.7f, 0.547054f},
    {Ease::OutFlash, 0.2f, 0.984292f},   {Ease::OutFlash, 0.7f, 0.830656f},
    {Ease::InOutFlash, 0.2f, 0.135516f}, {Ease::InOutFlash, 0.7f, 0.437333f},
};

} // namespace

TEST(Easing, EveryCurveMatchesItsReferenceValues) {
    for (const Reference& r : References) {
        // The tolerance has to cover both the rounding of the table and single precision
        // arithmetic, yet stay far below the gap between neighbouring shapes.
        EXPECT_NEAR(Easing::Evaluate(r.ease, r.t), r.expected, 2e-5f)
            << EnumNames<Ease>::values[static_cast<size_t>(r.ease)].second << " at " << r.t;
    }
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (const Family& f : Families) {
        for (Ease e : {f.in, f.out, f.inOut}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(static_cast<int>(e)));
            // The start must be zero apart from float noise. A bare 2^(10(t - 1)) would leave
            // 2^-10, about 0.001, at t = 0 and fail here, so the exponential shapes need their
            // start handled.
            EXPECT_FLOAT_EQ(Easing::Evaluate(e, 0), 0);
            // Compared without tolerance, because a finished tween should land on its end value
            // and not a rounding step beside it.
            EXPECT_EQ(Easing::Evaluate(e, 1), 1.0f);
        }
    }
    EXPECT_EQ(Easing::Evaluate(Ease::Linear, 0.25f), 0.25f);
}

// Mirroring means out(t) = 1 - in(1 - t). For quad at t = 0.3, in(0.7) is 0.49, so out(0.3) must
// be 0.51. An in-out curve mirrors onto itself: in-out quad gives 0.18 at 0.3 and 0.82 at 0.7,
// which add up to 1.
TEST(Easing, OutMirrorsInAndInOutIsSymmetricAboutItsMidpoint) {
    for (const Family& f : Families) {
        SCOPED_TRACE(f.name);
        EXPECT_NEAR(Easing::Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
        // The points lie on both sides of the middle, with 0.45 close to the place where the
        // in-out forms change branch.
        for (float t : {0.1f, 0.3f, 0.45f, 0.8f}) {
            EXPECT_NEAR(Easing::Evaluate(f.out, t), 1 - Easing::Evaluate(f.in, 1 - t), 1e-5f) << t;
            EXPECT_NEAR(Easing::Evaluate(f.inOut, t), 1 - Easing::Evaluate(f.inOut, 1 - t), 1e-5f) << t;
        }
    }
}

TEST(Easing, OnlyBackAndElasticLeaveTheUnitRange) {
    for (const Family& f : Families) {
        SCOPED_TRACE(f.name);
        // Starting from 0 and 1 means that a curve staying inside the range leaves both limits
        // untouched and passes the strict check below.
        float low = 0, high = 1;
        for (int i = 1; i < 200; ++i) {
            float t = static_cast<float>(i) / 200;
            // An in curve dips below zero near its start, and its mirrored out curve rises above
            // one by the same amount near its end. So the low limit is sampled from the in form,
            // the high limit from the out form, and both from the in-out form.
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
        // The highest point lies near t = 0.58. Steps of a thousandth come close enough to it for
        // the tolerance of 0.01.
        peak = std::max(peak, Easing::Evaluate(Ease::OutBack, i / 1000.0f));
    }
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    // A larger overshoot parameter overshoots further.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.6f, 4.0f, NAN), Easing::Evaluate(Ease::OutBack, 0.6f));
}

TEST(Easing, UnsetPlaysAsOutQuad) {
    EXPECT_EQ(Easing::Resolve(Ease::Unset), Ease::OutQuad);
    for (float t : {0.2f, 0.5f, 0.9f}) {
        // Exact equality holds only if the unset value goes through the very same formula, not a
        // similar one.
        EXPECT_EQ(Easing::Evaluate(Ease::Unset, t), Easing::Evaluate(Ease::OutQuad, t));
        // Pins the fallback to the closed form as well, so that changing out-quad itself is
        // noticed: at 0.2 it gives 1 - 0.8 * 0.8 = 0.36.
        EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, t), 1 - (1 - t) * (1 - t));
    }
}

// The third argument is the number of flashes and the fourth the period, where 0 leaves the swing
// at full height. The wave is 1/2 - 1/2 cos(count * pi * x), so three flashes give 1 at x = 1/3, 0
// at 2/3 and 1 at the end.
TEST(Easing, FlashesAlternateBetweenTheEndsAndSettleByCount) {
    // Three flashes: up, down, up again; the peaks and troughs fall on thirds.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1 / 3.0f, 3, 0), 1, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 2 / 3.0f, 3, 0), 0, 1e-5f);
    EXPECT_EQ(Easing::Evaluate(Ease::Flash, 1, 3, 0), 1.0f);
    // With two flashes the cosine has made one whole turn at the end, so the wave is back at 0.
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
    // The arguments are time and value of the first key, then of the second. A slope of 2 gives
    // 0.5 at a quarter, and outside the keys the nearest end value holds instead of the line being
    // extended.
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(linear.Evaluate(3), 2);

    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // A cubic that is flat at both ends, 3t^2 - 2t^3, gives 0.028 here, well under the 0.1 of a
    // straight line.
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f) << "flat tangents start slowly";

    // Keys given out of order still describe the same curve.
    AnimationCurve shuffled({{1, 1, 0, 0}, {0, 0, 0, 0}, {0.5f, 2, 0, 0}});
    // The middle key holds the value 2 and is listed last. Looking up keys without sorting them
    // would miss it.
    EXPECT_FLOAT_EQ(shuffled.Evaluate(0.5f), 2);
    EXPECT_FLOAT_EQ(shuffled.Evaluate(1), 1);
    // A curve without keys has nothing to hold or interpolate, and evaluates to 0.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

} // namespace Platform::TweenTests
