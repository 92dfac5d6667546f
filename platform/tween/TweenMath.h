/*
 * Gives tweens one set of static operations per value type, picked at compile time by template
 * specialization and holding no state. The general form serves types with vector-style arithmetic
 * and glm::round; floats, colours and the two rotation types have their own. Accept is the way in
 * from a TweenValue: when the variant holds no fitting type it returns false and leaves `out`
 * untouched.
 */
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rotation.h"
#include "platform/tween/TweenOptions.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

// Interpolation rules per animated value type. Lerp returns the end value exactly at
// progress 1 and the start value exactly when start and end are equal, so a finished
// tween never leaves a rounding error behind.
template <class T> struct TweenMath {
    static T Lerp(const T& a, const T& b, float e) { return e >= 1.0f ? b : a + (b - a) * e; }
    static T Add(const T& a, const T& b) { return a + b; }
    // Offset of repetition `loop` of an incremental tween.
    static T LoopOffset(const T& a, const T& b, int loop) { return (b - a) * static_cast<float>(loop); }
    static T Snap(const T& v) { return glm::round(v); }
    static bool Accept(const TweenValue& v, T& out) {
        if (auto* p = std::get_if<T>(&v)) {
            out = *p;
            return true;
        }
        return false;
    }
};

template <> struct TweenMath<float> {
    static float Lerp(float a, float b, float e) { return e >= 1.0f ? b : a + (b - a) * e; }
    static float Add(float a, float b) { return a + b; }
    // Grows by the full distance per repetition: from 2 to 5, repetition 3 is offset by 9 and
    // repetition 0 by nothing.
    static float LoopOffset(float a, float b, int loop) { return (b - a) * static_cast<float>(loop); }
    static float Snap(float v) { return std::round(v); }
    static bool Accept(const TweenValue& v, float& out) {
        if (auto* p = std::get_if<float>(&v)) {
            out = *p;
            return true;
        }
        return false;
    }
};

template <> struct TweenMath<Color> {
    static glm::vec4 V(const Color& c) { return c.ToVec4(); }
    static Color Lerp(const Color& a, const Color& b, float e) {
        return e >= 1.0f ? b : Color(TweenMath<glm::vec4>::Lerp(V(a), V(b), e));
    }
    static Color Add(const Color& a, const Color& b) { return Color(V(a) + V(b)); }
    static Color LoopOffset(const Color& a, const Color& b, int loop) {
        return Color((V(b) - V(a)) * static_cast<float>(loop));
    }
    static Color Snap(const Color& c) { return Color(glm::round(V(c))); }
    static bool Accept(const TweenValue& v, Color& out) {
        if (auto* p = std::get_if<Color>(&v)) {
            out = *p;
            return true;
        }
        if (auto* p = std::get_if<glm::vec4>(&v)) {
            out = Color(*p);
            return true;
        }
        return false;
    }
};

// Shortest-path rotation.
template <> struct TweenMath<glm::quat> {
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float e) {
        if (e >= 1.0f) {
            return b;
        }
        // Skipping the slerp at progress 0 returns the start rotation itself, free of rounding.
        // Negative progress still goes to the unclamped slerp.
        return e == 0.0f ? a : Rotation::SlerpUnclamped(a, b, e);
    }
    static glm::quat Add(const glm::quat& a, const glm::quat& b) { return glm::normalize(a * b); }
    // Works on angle and axis so that the turn can be multiplied: a 30 degree step gives 90
    // degrees about the same axis at repetition 3. Since delta * a equals b, the offset belongs on
    // the left, as in Add(offset, value).
    static glm::quat LoopOffset(const glm::quat& a, const glm::quat& b, int loop) {
        glm::quat delta = glm::normalize(b * glm::inverse(a));
        float angle = glm::angle(delta);
        glm::vec3 axis = glm::axis(delta);
        return glm::angleAxis(angle * static_cast<float>(loop), axis);
    }
    // Rounding the components of a quaternion would turn it into an unrelated rotation, so
    // snapping leaves it as it is.
    static glm::quat Snap(const glm::quat& q) { return q; }
    static bool Accept(const TweenValue& v, glm::quat& out) {
        if (auto* p = std::get_if<glm::quat>(&v)) {
            out = *p;
            return true;
        }
        if (auto* p = std::get_if<glm::vec3>(&v)) {
            out = Rotation::Euler(*p);
            return true;
        }
        return false;
    }
};

// Euler angles in degrees for full-angle rotation. Loop offsets wrap at 360 degrees,
// which changes no orientation and keeps an endless spin precise.
struct EulerAngles {
    glm::vec3 degrees{0};
};

// Angles are blended per axis as plain numbers, so 0 to 720 makes two full turns, where
// quaternions would see the same orientation at both ends.
template <> struct TweenMath<EulerAngles> {
    static EulerAngles Lerp(const EulerAngles& a, const EulerAngles& b, float e) {
        return {TweenMath<glm::vec3>::Lerp(a.degrees, b.degrees, e)};
    }
    static EulerAngles Add(const EulerAngles& a, const EulerAngles& b) { return {a.degrees + b.degrees}; }
    static EulerAngles LoopOffset(const EulerAngles& a, const EulerAngles& b, int loop) {
        // Multiplied and wrapped in double, since the product grows with the repetition count and
        // a float would lose fractions of a degree. A step of 90 at repetition 5 gives 450 and
        // wraps to 90; a step of -90 at repetition 1 wraps to 270.
        glm::dvec3 turn = glm::dvec3(b.degrees - a.degrees) * static_cast<double>(loop);
        return {glm::vec3(glm::mod(turn, glm::dvec3(360.0)))};
    }
    static EulerAngles Snap(const EulerAngles& v) { return {glm::round(v.degrees)}; }
    static bool Accept(const TweenValue& v, EulerAngles& out) {
        if (auto* p = std::get_if<glm::vec3>(&v)) {
            out.degrees = *p;
            return true;
        }
        return false;
    }
};

} // namespace Platform
