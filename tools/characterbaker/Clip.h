#pragma once

#include "tools/characterbaker/Node.h"

#include <map>
#include <string>
#include <vector>

namespace CharacterBaker {

// One animation clip in the content form: per-bone rotation (and optional position)
// keys, written sorted by time and checked to lie within the clip.
class Clip {
public:
    Clip(std::string name, float length, bool loop) : _name(std::move(name)), _length(length), _loop(loop) {}

    Clip& Rotate(const std::string& bone, std::vector<std::pair<float, Vec3>> keys);
    Clip& Move(const std::string& bone, std::vector<std::pair<float, Vec3>> keys);
    Clip& Event(float time, const std::string& name);

    const std::string& Name() const { return _name; }
    // The pose at the last key at or before `time`, per bone: (rotation, position or
    // none), for showing a clip's frame as a still.
    struct BonePose {
        Vec3 rotation;
        bool moved;
        Vec3 position;
    };
    std::map<std::string, BonePose> PoseAt(float time) const;
    // Throws std::logic_error for a key outside [0, length].
    nlohmann::json Json() const;

private:
    struct Track {
        std::vector<std::pair<float, Vec3>> rotation;
        std::vector<std::pair<float, Vec3>> position;
    };
    std::string _name;
    float _length;
    bool _loop;
    std::map<std::string, Track> _tracks;
    std::vector<std::pair<float, std::string>> _events;
};

} // namespace CharacterBaker
