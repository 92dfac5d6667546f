/*
 * Checks and normalizes a clip's data once, in the constructor, so that sampling can rely on
 * sorted keys within the length and on unit rotations. Playback time goes through LocalTime first,
 * and the samplers then blend the two keys around the result. They do not test for an empty key
 * list, so a caller must pass at least one key.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Platform {

namespace {
// Starting from 0 rejects a negative first key. Equal times are allowed and make a jump. The
// condition is written as a negated range so that NaN, which fails every comparison, is refused as
// well.
template <class K>
void CheckKeys(const std::string& clip, const std::string& bone, const std::vector<K>& keys, float length) {
    float previous = 0;
    for (const K& k : keys) {
        if (!(k.time >= previous && k.time <= length)) {
            throw std::invalid_argument("clip '" + clip + "', bone '" + bone +
                                        "': key times must be sorted and lie within the clip's length");
        }
        previous = k.time;
    }
}

// Index of the last key at or before `time`; keys are sorted and not empty.
template <class K> size_t KeyBefore(const std::vector<K>& keys, float time) {
    // Finds the first key strictly later and steps back one. With keys at 0, 1 and 2, time 0.5
    // gives index 0 and time 1 gives index 1; among keys with equal times the last one wins. A
    // time before the first key gives 0.
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    return after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin()) - 1;
}

// The share of the way from a to b: keys at 1 and 3 with time 1.5 give 0.25. Keys without a span
// give 1, which means b, instead of a division by zero.
template <class K> float Between(const K& a, const K& b, float time) {
    float span = b.time - a.time;
    return span > 0 ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
}
} // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop, std::vector<Track> tracks,
                             std::vector<ClipEvent> events)
    : _name(std::move(name)), _length(length), _loop(loop), _tracks(std::move(tracks)),
      _events(std::move(events)) {
    // The negated range also refuses NaN. The messages use _name because the parameter has been
    // moved from by now.
    if (!(length >= MinLength && length <= MaxLength)) {
        throw std::invalid_argument("clip '" + _name + "': the length must be between " +
                                    std::to_string(MinLength) + " and " + std::to_string(MaxLength) +
                                    " seconds");
    }
    for (Track& t : _tracks) {
        CheckKeys(_name, t.bone, t.rotation, length);
        CheckKeys(_name, t.bone, t.position, length);
        // Slerp expects unit quaternions, so they are normalized here once and not at every
        // sample.
        for (RotationKey& k : t.rotation) {
            k.value = glm::normalize(k.value);
        }
    }
    for (const ClipEvent& e : _events) {
        if (!(e.time >= 0 && e.time <= length)) {
            throw std::invalid_argument("clip '" + _name + "': event '" + e.name + "' lies outside the clip");
        }
    }
    // A stable sort keeps events with the same time in the order they were given.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

float AnimationClip::LocalTime(float playbackTime) const {
    if (!_loop) {
        return std::clamp(playbackTime, 0.0f, _length);
    }
    // For a looping clip of 2 seconds, 5 gives 1, and -0.5 gives 1.5 because fmod keeps the sign
    // and the length is added. Exactly 2 wraps to 0, while a clip that does not loop stays at its
    // end.
    float t = std::fmod(playbackTime, _length);
    return t < 0 ? t + _length : t;
}

glm::quat AnimationClip::SampleRotation(const std::vector<RotationKey>& keys, float time) {
    size_t i = KeyBefore(keys, time);
    // Outside the keys nothing is extrapolated: the last key holds to the end, and the first one
    // holds for earlier times.
    if (i + 1 >= keys.size() || time <= keys[i].time) {
        return keys[i].value;
    }
    const RotationKey& a = keys[i];
    const RotationKey& b = keys[i + 1];
    return glm::slerp(a.value, b.value, Between(a, b, time));
}

glm::vec3 AnimationClip::SamplePosition(const std::vector<PositionKey>& keys, float time) {
    size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) {
        return keys[i].value;
    }
    const PositionKey& a = keys[i];
    const PositionKey& b = keys[i + 1];
    // Positions blend along a straight line: from x 0 at time 0 to x 10 at time 2, time 0.5 gives
    // 2.5.
    return glm::mix(a.value, b.value, Between(a, b, time));
}

} // namespace Platform
