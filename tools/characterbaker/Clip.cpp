/*
 * Collects keys per bone and writes them out as clip JSON, or picks out a still pose. Keys are
 * stored as given; sorting, rounding and the range check wait until Json.
 */
#include "tools/characterbaker/Clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace CharacterBaker {

namespace {
// Three decimals: 0.12345 becomes 0.123.
float Round(float x) {
    return std::round(x * 1000.0f) / 1000.0f;
}

// Sorts its own copy. The stable sort leaves keys with equal times in the order they were given.
nlohmann::json Keys(std::vector<std::pair<float, Vec3>> keys, float length, const std::string& where) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    nlohmann::json out = nlohmann::json::array();
    for (const auto& [t, v] : keys) {
        // The small slack admits end times that float arithmetic pushed just past the length.
        if (t < 0 || t > length + 1e-6f) {
            throw std::logic_error(where + ": key at " + std::to_string(t) + " s is outside the clip");
        }
        out.push_back({Round(t), Round(v[0]), Round(v[1]), Round(v[2])});
    }
    return out;
}
} // namespace

// A second call for the same bone replaces its keys rather than adding to them.
Clip& Clip::Rotate(const std::string& bone, std::vector<std::pair<float, Vec3>> keys) {
    _tracks[bone].rotation = std::move(keys);
    return *this;
}

Clip& Clip::Move(const std::string& bone, std::vector<std::pair<float, Vec3>> keys) {
    _tracks[bone].position = std::move(keys);
    return *this;
}

Clip& Clip::Event(float time, const std::string& name) {
    _events.emplace_back(time, name);
    return *this;
}

// Steps between keys without blending: with keys at 0, 0.8 and 1.6, time 1.0 gives the 0.8 key. It
// scans in stored order, so keys must have been given by rising time.
std::map<std::string, Clip::BonePose> Clip::PoseAt(float time) const {
    auto last = [time](const std::vector<std::pair<float, Vec3>>& keys) {
        // Before the first key the first key's value counts. front() needs a non-empty list, which
        // both callers check.
        Vec3 v = keys.front().second;
        for (const auto& [t, k] : keys) {
            if (t <= time + 1e-4f) {
                v = k;
            }
        }
        return v;
    };
    std::map<std::string, BonePose> pose;
    for (const auto& [bone, track] : _tracks) {
        BonePose p{{0, 0, 0}, !track.position.empty(), {0, 0, 0}};
        if (!track.rotation.empty()) {
            p.rotation = last(track.rotation);
        }
        if (p.moved) {
            p.position = last(track.position);
        }
        pose[bone] = p;
    }
    return pose;
}

nlohmann::json Clip::Json() const {
    nlohmann::json tracks = nlohmann::json::array();
    for (const auto& [bone, track] : _tracks) {
        nlohmann::json t{{"bone", bone}};
        // A bone with only a position track still needs its rotation held, so every
        // track carries rotation keys.
        t["rotation"] = Keys(track.rotation.empty() ? std::vector<std::pair<float, Vec3>>{{0.0f, {0, 0, 0}}}
                                                    : track.rotation,
                             _length, _name + "/" + bone);
        if (!track.position.empty()) {
            t["position"] = Keys(track.position, _length, _name + "/" + bone);
        }
        tracks.push_back(std::move(t));
    }
    nlohmann::json j{{"name", _name}, {"length", Round(_length)}, {"loop", _loop}, {"tracks", tracks}};
    // A clip without events gets no "events" entry at all; the first push_back turns the missing
    // value into an array.
    if (!_events.empty()) {
        for (const auto& [time, name] : _events) {
            j["events"].push_back({{"time", Round(time)}, {"name", name}});
        }
    }
    return j;
}

} // namespace CharacterBaker
