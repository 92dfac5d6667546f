#pragma once

#include "platform/reflect/Asset.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Keyframed local rotations (and optionally positions) of named bones over a fixed
// length. Rotation keys are slerped, position keys lerped; before the first key the
// first value holds and after the last the last holds.
class AnimationClip : public Asset {
public:
    struct RotationKey {
        float time;
        glm::quat value;
    };
    struct PositionKey {
        float time;
        glm::vec3 value;
    };
    struct Track {
        std::string bone;
        std::vector<RotationKey> rotation; // empty: the clip leaves the rotation at rest
        std::vector<PositionKey> position; // empty: the clip leaves the position at rest
    };
    struct ClipEvent {
        float time;
        std::string name;
    };

    // Shortest and longest clip: a zero length would divide the normalised time by zero,
    // and nothing a character does lasts ten minutes.
    static constexpr float MinLength = 1.0f / 1000.0f;
    static constexpr float MaxLength = 600.0f;

    // Throws std::invalid_argument when the length is out of range, a track's keys are
    // not sorted in [0, length], or an event lies outside the clip.
    AnimationClip(std::string name, float length, bool loop, std::vector<Track> tracks,
                  std::vector<ClipEvent> events = {});

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    const std::vector<Track>& Tracks() const { return _tracks; }
    const std::vector<ClipEvent>& Events() const { return _events; }

    // The clip's own time for a playback time: wrapped for a looping clip, held at
    // the ends otherwise.
    float LocalTime(float playbackTime) const;
    static glm::quat SampleRotation(const std::vector<RotationKey>& keys, float time);
    static glm::vec3 SamplePosition(const std::vector<PositionKey>& keys, float time);

private:
    std::string _name;
    float _length;
    bool _loop;
    std::vector<Track> _tracks;
    std::vector<ClipEvent> _events;
};

} // namespace Platform
