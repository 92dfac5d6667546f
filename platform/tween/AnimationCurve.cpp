/*
 * Builds keyframe curves and evaluates them with cubic Hermite interpolation. The constructor and
 * AddKey sort the keys by time, and Evaluate checks the order again before it searches for the two
 * neighbours of the requested time.
 */
#include "platform/tween/AnimationCurve.h"

#include "platform/reflect/Fields.h"

#include <algorithm>

namespace Platform {

void Keyframe::Reflect(Fields& f) {
    f("time", time);
    f("value", value);
    f("inTangent", inTangent);
    f("outTangent", outTangent);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    Sort();
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero, so the slope is 0 then. From (0, 0) to (2, 1) it is 0.5.
    float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0;
    return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
    _keys.push_back(key);
    Sort();
}

void AnimationCurve::Sort() {
    // Stable, so keys with equal times keep their order and a key added later comes after them.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0;
    }
    auto byTime = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
    if (!std::is_sorted(_keys.begin(), _keys.end(), byTime)) {
        // Authored content may list its keys in any order.
        AnimationCurve sorted(_keys);
        return sorted.Evaluate(time);
    }
    // Written as a negation so that a NaN time also returns the first value.
    if (!(time > _keys.front().time)) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    // The time now lies strictly between the first and last key, so next is neither begin nor end
    // and next - 1 is valid.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0) {
        return b.value;
    }
    float u = (time - a.time) / span;
    float u2 = u * u;
    float u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1;
    float h10 = u3 - 2 * u2 + u;
    float h01 = -2 * u3 + 3 * u2;
    float h11 = u3 - u2;
    // Tangents are slopes per unit of time, so span scales them to u. For the line from (0, 0) to
    // (2, 1) at time 0.5, u is 0.25 and the terms 0 + 0.140625 + 0.15625 - 0.046875 give 0.25.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

void AnimationCurve::Reflect(Fields& f) {
    f("keys", _keys);
}

} // namespace Platform
