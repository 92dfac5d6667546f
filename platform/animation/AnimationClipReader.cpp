/*
 * Turns the JSON of a clip into an AnimationClip, or into a list of reported problems. Read takes
 * the top-level fields first, because the length bounds the time of each key and event, then walks
 * the tracks through ReadTrack and ReadKeys, and finally the events. Problems go to the shared
 * ContentReport while reading continues, and the number of errors added decides at the end whether
 * a clip is built. LoadFile runs the same path from a file and turns a refusal into an exception.
 */
#include "platform/animation/AnimationClipReader.h"

#include "platform/animation/AnimationJson.h"
#include "platform/math/Rotation.h"

#include <cmath>
#include <stdexcept>

namespace Platform {

namespace {
// A key is [time, x, y, z] with finite numbers.
bool ReadKeyValues(const nlohmann::json& key, float (&v)[4]) {
    if (!key.is_array() || key.size() != 4) {
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        // The checks run on the double, before the narrowing to float: 1e300 is finite as a double
        // but does not fit a float. The limit of 1e6 holds for the time as well as for the three
        // values.
        if (!key[i].is_number() || !std::isfinite(key[i].get<double>()) ||
            std::fabs(key[i].get<double>()) > 1e6) {
            return false;
        }
        v[i] = key[i].get<float>();
    }
    return true;
}
} // namespace

// `make` turns the four floats into the key type, so rotations and positions share the same
// checks. An absent key array counts as success and leaves `out` empty, which a Track takes as "at
// rest". After a bad key the loop goes on, so `out` may hold only the good keys when the result is
// false.
template <class K, class Make>
bool AnimationClipReader::ReadKeys(const nlohmann::json& track, const char* key, const std::string& where,
                                   float length, std::vector<K>& out, ContentReport& report, Make make) {
    const nlohmann::json* keys = AnimationJson::Array(track, key, where, report, MaxKeys, true);
    if (keys == nullptr) {
        return false;
    }
    std::string at = AnimationJson::Pointer(where, key);
    bool ok = true;
    // Starting at 0 lets the sorting test below refuse a negative first time too.
    float previous = 0;
    for (size_t i = 0; i < keys->size(); ++i) {
        float v[4];
        if (!ReadKeyValues((*keys)[i], v)) {
            report.Error(AnimationJson::Pointer(at, i), "expected a key [time, x, y, z] of finite numbers");
            ok = false;
            continue;
        }
        // Equal times pass. With a length of 2, the times 0, 0.5, 0.5, 2 are accepted, while 0.4
        // after 0.5 is not.
        if (v[0] < previous || v[0] > length) {
            report.Error(AnimationJson::Pointer(at, i),
                         "key times must be sorted and lie within the clip's length of " +
                             std::to_string(length));
            ok = false;
            continue;
        }
        // Moves on only for accepted keys, so one stray time does not condemn the rest: with a
        // length of 2 and times 0, 5, 1, the 5 is reported and the 1 is compared with 0.
        previous = v[0];
        out.push_back(make(v));
    }
    return ok;
}

bool AnimationClipReader::ReadTrack(const nlohmann::json& track, const std::string& where, float length,
                                    AnimationClip::Track& out, ContentReport& report) {
    if (!track.is_object()) {
        report.Error(where, "expected a track object with a bone");
        return false;
    }
    auto bone = AnimationJson::String(track, "bone", where, report);
    bool ok = bone.has_value();
    if (bone) {
        out.bone = *bone;
    }
    // `&=` evaluates its right side even when `ok` is already false, so the keys are checked
    // although the bone is missing; `&&` would hide their problems.
    ok &= ReadKeys(track, "rotation", where, length, out.rotation, report, [](const float(&v)[4]) {
        return AnimationClip::RotationKey{v[0], Rotation::Euler(v[1], v[2], v[3])};
    });
    ok &= ReadKeys(track, "position", where, length, out.position, report, [](const float(&v)[4]) {
        return AnimationClip::PositionKey{v[0], glm::vec3(v[1], v[2], v[3])};
    });
    return ok;
}

std::shared_ptr<AnimationClip> AnimationClipReader::Read(const nlohmann::json& clip, ContentReport& report) {
    // The caller's report may already hold errors, so only those added from here on count against
    // this clip.
    size_t before = report.Errors().size();
    auto name = AnimationJson::String(clip, "name", "", report);
    auto length = AnimationJson::Number(clip, "length", "", report);
    if (length && !(*length >= AnimationClip::MinLength && *length <= AnimationClip::MaxLength)) {
        report.Error("/length", "the length must be between " + std::to_string(AnimationClip::MinLength) +
                                    " and " + std::to_string(AnimationClip::MaxLength) + " seconds");
        // Emptied so that the test below stops the reading; the remaining top-level fields are
        // still checked first.
        length.reset();
    }
    auto loop = AnimationJson::Bool(clip, "loop", "", report, false);
    const nlohmann::json* tracks = AnimationJson::Array(clip, "tracks", "", report, MaxTracks, false);
    const nlohmann::json* events = AnimationJson::Array(clip, "events", "", report, MaxEvents, true);
    // Key and event times cannot be judged without a length, so the entries are not looked at when
    // a top-level field failed.
    if (!name || !length || !loop || tracks == nullptr || events == nullptr) {
        return nullptr;
    }
    std::vector<AnimationClip::Track> readTracks;
    for (size_t i = 0; i < tracks->size(); ++i) {
        AnimationClip::Track t;
        if (ReadTrack((*tracks)[i], AnimationJson::Pointer("/tracks", i), *length, t, report)) {
            readTracks.push_back(std::move(t));
        }
    }
    std::vector<AnimationClip::ClipEvent> readEvents;
    for (size_t i = 0; i < events->size(); ++i) {
        std::string at = AnimationJson::Pointer("/events", i);
        const nlohmann::json& e = (*events)[i];
        if (!e.is_object()) {
            report.Error(at, "expected an event object with a time and a name");
            continue;
        }
        auto time = AnimationJson::Number(e, "time", at, report);
        auto eventName = AnimationJson::String(e, "name", at, report);
        // Both ends belong to the clip: with a length of 2, events at 0 and at 2 are accepted.
        if (time && (*time < 0 || *time > *length)) {
            report.Error(AnimationJson::Pointer(at, "time"), "the event lies outside the clip");
            continue;
        }
        if (time && eventName) {
            readEvents.push_back({*time, *eventName});
        }
    }
    // Tracks and events dropped above have each left an error, so a clip with gaps is never built.
    if (report.Errors().size() != before) {
        return nullptr;
    }
    return std::make_shared<AnimationClip>(*name, *length, *loop, std::move(readTracks),
                                           std::move(readEvents));
}

std::shared_ptr<AnimationClip> AnimationClipReader::LoadFile(const std::filesystem::path& file) {
    ContentReport report(file.string());
    std::shared_ptr<AnimationClip> clip;
    if (auto j = AnimationJson::ReadObjectFile(file, report)) {
        clip = Read(*j, report);
    }
    if (!clip) {
        // Each empty result above follows a reported error; the general text only covers an empty
        // list.
        throw std::runtime_error(report.Errors().empty() ? "'" + file.string() + "' is not a usable clip"
                                                         : report.Errors().front().Text());
    }
    return clip;
}

} // namespace Platform
