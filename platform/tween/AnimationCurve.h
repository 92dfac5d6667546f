#pragma once

#include <vector>

namespace Platform {

class Fields;

// One key of an animation curve: a value at a time, with the slopes the curve has
// arriving at and leaving the key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    void Reflect(Fields& f);
};

// A curve through keyframes, cubic Hermite between neighbours. Outside its keys it
// holds the first or last value. Used as a custom ease: a tween feeds it normalised
// time and takes the result as its progress.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }
    // Keeps the keys ordered by time.
    void AddKey(const Keyframe& key);
    bool Empty() const { return _keys.empty(); }

    void Reflect(Fields& f);

private:
    void Sort();
    std::vector<Keyframe> _keys;
};

} // namespace Platform
