/*
 * Turns normalised time into eased progress with plain arithmetic and no stored state. Evaluate
 * resolves an unset ease, has ShapeOf split the enum value into a family and a mode, and then
 * takes one of two routes. Flash eases use a cosine wave of their own; the rest return fixed ends
 * and ask Shaped for the values between, which mirrors one rising curve per family.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr float Pi = 3.14159265358979323846f;

enum class Family { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce, Flash };
enum class Mode { In, Out, InOut, Plain };

struct Shape {
    Family family;
    Mode mode;
};

// The arithmetic depends on declaration order: Family must list sine to bounce as Ease does, with
// Linear at 0, and Mode must begin In, Out, InOut. InOutQuad lies 5 past InSine, so 5 / 3 gives
// the second family after Linear, Quad, and 5 % 3 gives InOut.
Shape ShapeOf(Ease ease) {
    int v = static_cast<int>(ease);
    // Custom is declared after the flashes, so it has to leave here; below it would index one past
    // the end of the modes table.
    if (ease == Ease::Linear || ease == Ease::Unset || ease == Ease::Custom) {
        return {Family::Linear, Mode::Plain};
    }
    if (ease >= Ease::Flash) {
        static constexpr Mode modes[] = {Mode::Plain, Mode::In, Mode::Out, Mode::InOut};
        return {Family::Flash, modes[v - static_cast<int>(Ease::Flash)]};
    }
    // The families from sine to bounce come in In, Out, InOut triples.
    int offset = v - static_cast<int>(Ease::InSine);
    return {static_cast<Family>(1 + offset / 3), static_cast<Mode>(offset % 3)};
}

// Four parabolas, each reaching 1 where it meets the next, because n is d squared. The added
// constants are the low points of the later arcs: 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t, float amplitude, float period) {
    // An amplitude below 1 would put 1 / a outside the domain of asin.
    float a = std::max(1.0f, std::isnan(amplitude) ? 1.0f : amplitude);
    float p = (std::isnan(period) || period <= 0) ? Easing::DefaultElasticPeriod : period;
    // The phase shift makes the curve leave 0 exactly at t = 0 for any amplitude.
    float s = p / (2 * Pi) * std::asin(1 / a);
    // At t = 0 the sine is -1 / a, so the sum is 0. At t = 1 the decay is still 2^-10, which is
    // why Evaluate returns 1 there itself.
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * Pi) / p) + 1;
}

// Every In curve rises from 0 to 1; Out and InOut are derived from it by symmetry, which
// keeps their ends exact and their midpoints at one half.
float In(Family family, float t, float overshoot) {
    switch (family) {
    case Family::Sine:
        return 1 - std::cos(t * Pi / 2);
    case Family::Quad:
        return t * t;
    case Family::Cubic:
        return t * t * t;
    case Family::Quart:
        return t * t * t * t;
    case Family::Quint:
        return t * t * t * t * t;
    case Family::Expo:
        return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Family::Circ:
        return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case Family::Back: {
        float s = std::isnan(overshoot) ? Easing::DefaultBackOvershoot : overshoot;
        // Negative until t reaches s / (s + 1), about 0.63 with the default overshoot.
        return t * t * ((s + 1) * t - s);
    }
    case Family::Bounce:
        return 1 - OutBounce(1 - t);
    default:
        return t;
    }
}

float InOf(Family family, float t, float overshoot, float period) {
    if (family == Family::Elastic) {
        return 1 - OutElastic(1 - t, overshoot, period);
    }
    return In(family, t, overshoot);
}

float Shaped(Family family, Mode mode, float t, float overshoot, float period) {
    switch (mode) {
    case Mode::In:
        return InOf(family, t, overshoot, period);
    case Mode::Out:
        // The In curve turned about its centre: quad at t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
        return 1 - InOf(family, 1 - t, overshoot, period);
    case Mode::InOut: {
        // The usual in-out back keeps its overshoot at the same height as the one-sided curves.
        float o = family == Family::Back
                      ? (std::isnan(overshoot) ? Easing::DefaultBackOvershoot : overshoot) * 1.525f
                      : overshoot;
        return t < 0.5f ? InOf(family, 2 * t, o, period) / 2 : 1 - InOf(family, 2 - 2 * t, o, period) / 2;
    }
    default:
        return t;
    }
}

// The wave makes n half-swings between 0 and 1. With n = 3 it peaks at x = 1/3, returns to 0 at
// 2/3 and ends at 1; an even n ends at 0.
float FlashCurve(Mode mode, float t, float count, float period) {
    float n = std::max(1.0f, std::round(std::isnan(count) ? Easing::DefaultFlashCount : count));
    float p = std::isnan(period) ? 0.0f : std::clamp(period, -1.0f, 1.0f);
    float x = t;
    switch (mode) {
    case Mode::In:
        x = t * t;
        break;
    case Mode::Out:
        x = 1 - (1 - t) * (1 - t);
        break;
    case Mode::InOut:
        x = t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        break;
    default:
        break;
    }
    float wave = 0.5f - 0.5f * std::cos(Pi * n * x);
    if (x >= 1) {
        wave = std::fmod(n, 2.0f) == 1.0f ? 1.0f : 0.0f; // exact final value, free of cosine rounding
    }
    if (p > 0) {
        float settle = wave;
        float final = std::fmod(n, 2.0f) == 1.0f ? 1.0f : 0.0f;
        // Only the distance from the final value is scaled, so the wave settles on it. With p = 1
        // and x = 0.5 the factor is 0.125.
        settle = final + (wave - final) * std::pow(1 - x, 3 * p);
        return settle;
    }
    if (p < 0) {
        return wave * std::pow(x, -3 * p);
    }
    return wave;
}

} // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot, float period) {
    Shape shape = ShapeOf(Resolve(ease));
    // Flashes must skip the fixed end below, since an even count finishes on 0 and not on 1.
    if (shape.family == Family::Flash) {
        return FlashCurve(shape.mode, std::clamp(t, 0.0f, 1.0f), overshoot, period);
    }
    // Written as a negation so that a NaN time also gives 0.
    if (!(t > 0)) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    return Shaped(shape.family, shape.mode, t, overshoot, period);
}

float Easing::Evaluate(Ease ease, float t) {
    return Evaluate(ease, t, NAN, NAN);
}

} // namespace Platform
