/*
 * Turns the state of the input devices into a plain value and back again. When recording, Take
 * reads the devices and Changes writes what differs from the snapshot before; when replaying,
 * Apply lays such a line over the previous snapshot and ReportFrom reports the differences to the
 * input system. The names and shapes that Changes writes must stay the ones Apply reads. The left
 * stick is stored and read like the rest, but ReportFrom leaves it out, and the replay sets it
 * itself.
 */
#include "InputSnapshot.h"

#include "platform/input/Input.h"

#include <algorithm>

using Platform::Input;

namespace {
nlohmann::json Vec(glm::vec2 v) {
    return nlohmann::json::array({v.x, v.y});
}

// The shape is checked before anything is read, so a malformed value leaves the output as it was.
bool ReadVec(const nlohmann::json& j, glm::vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        return false;
    }
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Accepts codes from 0 up to but not including the limit, so each can be cast back to its enum.
// The output is cleared first and may be left partly filled on failure.
bool ReadInts(const nlohmann::json& j, int limit, std::vector<int>& out) {
    if (!j.is_array()) {
        return false;
    }
    out.clear();
    for (const auto& value : j) {
        if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() >= limit) {
            return false;
        }
        out.push_back(value.get<int>());
    }
    return true;
}

bool Holds(const std::vector<int>& held, int code) {
    return std::find(held.begin(), held.end(), code) != held.end();
}
} // namespace

InputSnapshot InputSnapshot::Take() {
    InputSnapshot s;
    // Walking the codes in order keeps the list sorted, so two snapshots with the same keys held
    // compare equal however the keys were pressed.
    for (int k = 0; k < static_cast<int>(Platform::Key::Count); ++k) {
        if (Input::GetKey(static_cast<Platform::Key>(k))) {
            s.keys.push_back(k);
        }
    }
    for (int b = 0; b < 3; ++b) {
        s.mouse[static_cast<size_t>(b)] = Input::GetMouseButton(b);
    }
    s.pointer = Input::PointerPosition();
    for (int i = 0; i < Input::TouchCount(); ++i) {
        Platform::Touch touch = Input::GetTouch(i);
        s.touches.push_back({touch.id, touch.position});
    }
    s.padConnected = Input::GamepadConnected();
    for (int b = 0; b < static_cast<int>(Platform::GamepadButton::Count); ++b) {
        if (Input::GetGamepadButton(static_cast<Platform::GamepadButton>(b))) {
            s.padButtons.push_back(b);
        }
    }
    s.stick = Input::LeftStick();
    return s;
}

// A changed field is written whole, not as a difference: going from keys 4 and 7 to 7 alone writes
// [7]. Equal snapshots give an empty object unless every field is asked for.
nlohmann::json InputSnapshot::Changes(const InputSnapshot& before, bool all) const {
    nlohmann::json j = nlohmann::json::object();
    if (all || keys != before.keys) {
        j["keys"] = keys;
    }
    if (all || mouse != before.mouse) {
        j["mouse"] = mouse;
    }
    if (all || pointer != before.pointer) {
        j["pointer"] = Vec(pointer);
    }
    if (all || touches != before.touches) {
        nlohmann::json fingers = nlohmann::json::array();
        for (const Finger& f : touches) {
            fingers.push_back({f.id, f.position.x, f.position.y});
        }
        j["touches"] = fingers;
    }
    if (all || padConnected != before.padConnected) {
        j["pad"] = padConnected;
    }
    if (all || padButtons != before.padButtons) {
        j["padButtons"] = padButtons;
    }
    if (all || stick != before.stick) {
        j["stick"] = Vec(stick);
    }
    return j;
}

// Fields missing from the line keep their value, so the snapshot passed in must be the one just
// before it. Each field is stored as soon as it is checked, so a failure can leave the snapshot
// half changed. Names it does not know, such as the recording's "frame", are ignored.
bool InputSnapshot::Apply(const nlohmann::json& changes, InputSnapshot& s) {
    if (!changes.is_object()) {
        return false;
    }
    if (changes.contains("keys") &&
        !ReadInts(changes["keys"], static_cast<int>(Platform::Key::Count), s.keys)) {
        return false;
    }
    if (changes.contains("mouse")) {
        const auto& m = changes["mouse"];
        if (!m.is_array() || m.size() != 3) {
            return false;
        }
        for (size_t b = 0; b < 3; ++b) {
            if (!m[b].is_boolean()) {
                return false;
            }
            s.mouse[b] = m[b].get<bool>();
        }
    }
    if (changes.contains("pointer") && !ReadVec(changes["pointer"], s.pointer)) {
        return false;
    }
    if (changes.contains("touches")) {
        const auto& t = changes["touches"];
        if (!t.is_array()) {
            return false;
        }
        s.touches.clear();
        for (const auto& f : t) {
            // A finger is an id, x and y, in the order Changes writes them.
            if (!f.is_array() || f.size() != 3 || !f[0].is_number_integer() || !f[1].is_number() ||
                !f[2].is_number()) {
                return false;
            }
            s.touches.push_back({f[0].get<long long>(), {f[1].get<float>(), f[2].get<float>()}});
        }
    }
    if (changes.contains("pad")) {
        if (!changes["pad"].is_boolean()) {
            return false;
        }
        s.padConnected = changes["pad"].get<bool>();
    }
    if (changes.contains("padButtons") &&
        !ReadInts(changes["padButtons"], static_cast<int>(Platform::GamepadButton::Count), s.padButtons)) {
        return false;
    }
    if (changes.contains("stick") && !ReadVec(changes["stick"], s.stick)) {
        return false;
    }
    return true;
}

void InputSnapshot::ReportFrom(const InputSnapshot& before) const {
    // The connection is reported ahead of the pad's buttons, so a press on a pad that has just
    // joined comes after its arrival.
    if (padConnected != before.padConnected) {
        Input::ReportGamepadConnected(padConnected);
    }
    // Releases go out before presses, and a key held in both snapshots makes no report.
    for (int k : before.keys) {
        if (!Holds(keys, k)) {
            Input::ReportKey(static_cast<Platform::Key>(k), false);
        }
    }
    for (int k : keys) {
        if (!Holds(before.keys, k)) {
            Input::ReportKey(static_cast<Platform::Key>(k), true);
        }
    }
    for (int b : before.padButtons) {
        if (!Holds(padButtons, b)) {
            Input::ReportGamepadButton(static_cast<Platform::GamepadButton>(b), false);
        }
    }
    for (int b : padButtons) {
        if (!Holds(before.padButtons, b)) {
            Input::ReportGamepadButton(static_cast<Platform::GamepadButton>(b), true);
        }
    }
    // Fingers first: while one is down it owns the pointer, and the mouse moves nothing.
    for (const Finger& old : before.touches) {
        auto now =
            std::find_if(touches.begin(), touches.end(), [&](const Finger& f) { return f.id == old.id; });
        if (now == touches.end()) {
            // A lifted finger has no new position, so its last one is used.
            Input::ReportTouch(old.id, false, old.position);
        }
    }
    // Fingers are matched by id, not by place in the list, because one lifting can shift the
    // others.
    for (const Finger& finger : touches) {
        auto was = std::find_if(before.touches.begin(), before.touches.end(),
                                [&](const Finger& f) { return f.id == finger.id; });
        if (was == before.touches.end()) {
            Input::ReportTouch(finger.id, true, finger.position);
        } else if (was->position != finger.position) {
            Input::ReportTouchMoved(finger.id, finger.position);
        }
    }
    // Skipped while a finger is down in this snapshot; the difference in the pointer then comes
    // from the touch reports.
    if (touches.empty() && pointer != before.pointer) {
        Input::ReportMouseMoved(pointer);
    }
    // Buttons follow the pointer's move, so a click lands where the pointer is now.
    for (int b = 0; b < 3; ++b) {
        if (mouse[static_cast<size_t>(b)] != before.mouse[static_cast<size_t>(b)]) {
            Input::ReportMouseButton(b, mouse[static_cast<size_t>(b)], pointer);
        }
    }
}
