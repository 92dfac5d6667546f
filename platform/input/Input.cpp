/*
 * Turns device reports into input state that holds still for a frame. Most Report calls only
 * append to a queue; BeginFrame clears the last frame's edges and then applies events in order
 * until one is refused, which keeps it and everything behind it for the next frame. Mouse and
 * touch also feed one shared primary pointer, owned by a single device at a time. The stick, the
 * pad connection, the virtual axes and the multi-touch switch skip the queue and change at once.
 * All of it lives in one state object without a lock, so reports and reads belong on the same
 * thread.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <set>
#include <unordered_map>

namespace Platform {

namespace {

// One key or button: held is the lasting state, while down and up are edges that last until the
// next ClearEdges.
struct Button {
    bool held = false;
    bool down = false;
    bool up = false;

    // False when the change has to wait for the next frame (it would undo an edge of this one).
    bool Apply(bool pressed) {
        // A repeat of the current state, such as a keyboard's auto-repeat, is used up without a
        // second down edge.
        if (pressed == held) {
            return true;
        }
        // A tap reported within one frame sets down, and its release is refused here. In the next
        // frame down has been cleared, so the release goes through and sets up.
        if ((pressed && up) || (!pressed && down)) {
            return false;
        }
        held = pressed;
        (pressed ? down : up) = true;
        return true;
    }
    void ClearEdges() { down = up = false; }
};

enum class EventKind { MouseButton, MouseMove, Touch, TouchMove, Key, PadButton, FocusLost };

// One queued report. The kind decides which fields count: code is an index into the mouse, key or
// pad array, and id is used by touches alone.
struct Event {
    EventKind kind;
    int code = 0;
    bool pressed = false;
    long long id = 0;
    glm::vec2 position{0};
};

enum class PrimarySource { None, Mouse, Touch };

struct State {
    std::array<Button, static_cast<size_t>(Key::Count)> keys{};
    std::array<Button, 3> mouse{};
    std::array<Button, static_cast<size_t>(GamepadButton::Count)> pad{};
    Button primary;
    PrimarySource primarySource = PrimarySource::None;
    long long primaryTouch = 0;
    glm::vec2 pointer{0};
    glm::vec2 mousePosition{0};
    std::vector<Touch> touches;
    std::vector<long long> touchesBegunThisFrame;
    std::vector<long long> touchesEndedThisFrame;
    // Written directly by their setters, so a change to these is visible before the next
    // BeginFrame.
    bool multiTouch = true;
    bool padConnected = false;
    glm::vec2 stick{0};
    std::unordered_map<std::string, float> virtualAxes;
    std::set<std::string, std::less<>> warnedAxes;
    std::vector<Event> queue;
};

State& S() {
    static State s;
    return s;
}

bool Contains(const std::vector<long long>& ids, long long id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// True means the event is used up, even if it was ignored; false means it must be tried again next
// frame. Ownership starts with a press and ends with the owner's release, so a mouse click while a
// finger is down does not move or release the pointer.
bool ApplyPrimary(bool pressed, glm::vec2 position, PrimarySource source, long long touchId) {
    State& s = S();
    if (s.primarySource != PrimarySource::None && s.primarySource != source) {
        return true; // the other device owns the pointer until it lets go
    }
    if (source == PrimarySource::Touch && s.primarySource == PrimarySource::Touch &&
        s.primaryTouch != touchId) {
        return true;
    }
    if (!s.primary.Apply(pressed)) {
        return false;
    }
    s.pointer = position;
    s.primarySource = pressed ? source : PrimarySource::None;
    s.primaryTouch = touchId;
    return true;
}

// Handles landing, moving and lifting of one finger, looked up by id. Reports for an id not in the
// list, such as the lift of a finger that was turned away, are used up without effect.
bool ApplyTouch(const Event& e) {
    State& s = S();
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.id == e.id; });
    if (e.kind == EventKind::TouchMove) {
        if (it != s.touches.end()) {
            it->position = e.position;
            if (s.primarySource == PrimarySource::Touch && s.primaryTouch == e.id) {
                s.pointer = e.position;
            }
        }
        return true;
    }
    if (e.pressed) {
        if (it != s.touches.end()) {
            return true;
        }
        // The same id lifted and landed again within a frame; the landing waits so that the frame
        // shows the finger gone.
        if (Contains(s.touchesEndedThisFrame, e.id)) {
            return false;
        }
        if (!s.multiTouch && !s.touches.empty()) {
            return true; // only the first finger counts
        }
        // A finger can become primary only as it lands. If the primary finger lifts while a second
        // one stays down, the second does not take over.
        bool becomesPrimary = s.primarySource == PrimarySource::None;
        // Refused when the primary was released in this frame, as when one finger lifts and
        // another lands. Returning before the list changes makes the touch and its pointer press
        // appear together.
        if (becomesPrimary && !ApplyPrimary(true, e.position, PrimarySource::Touch, e.id)) {
            return false;
        }
        s.touches.push_back({e.id, e.position});
        s.touchesBegunThisFrame.push_back(e.id);
        return true;
    }
    if (it == s.touches.end()) {
        return true;
    }
    if (Contains(s.touchesBegunThisFrame, e.id)) {
        return false;
    }
    if (s.primarySource == PrimarySource::Touch && s.primaryTouch == e.id &&
        !ApplyPrimary(false, e.position, PrimarySource::Touch, e.id)) {
        return false;
    }
    s.touches.erase(it);
    s.touchesEndedThisFrame.push_back(e.id);
    return true;
}

// Skips the refusal in Apply, because a lost focus cannot wait. A button pressed in this same
// frame then shows both down and up, and is not held.
void ForceRelease(Button& b) {
    if (b.held) {
        b.held = false;
        b.up = true;
    }
}

void ReleaseEverything() {
    State& s = S();
    for (auto& k : s.keys) {
        ForceRelease(k);
    }
    for (auto& b : s.mouse) {
        ForceRelease(b);
    }
    for (auto& b : s.pad) {
        ForceRelease(b);
    }
    ForceRelease(s.primary);
    s.primarySource = PrimarySource::None;
    // Later moves and lifts of these fingers find no entry and are dropped.
    s.touches.clear();
}

bool Apply(const Event& e) {
    State& s = S();
    switch (e.kind) {
    case EventKind::MouseButton:
        if (e.code < 0 || e.code >= static_cast<int>(s.mouse.size())) {
            return true;
        }
        s.mousePosition = e.position;
        // The primary is asked first: if it refuses, the mouse button is still untouched, and both
        // change together on the retry.
        if (e.code == 0 && !ApplyPrimary(e.pressed, e.position, PrimarySource::Mouse, 0)) {
            return false;
        }
        return s.mouse[e.code].Apply(e.pressed);
    case EventKind::MouseMove:
        s.mousePosition = e.position;
        // Without a press the pointer follows the mouse; while a finger owns it, only the mouse
        // position changes.
        if (s.primarySource != PrimarySource::Touch) {
            s.pointer = e.position;
        }
        return true;
    case EventKind::Touch:
    case EventKind::TouchMove:
        return ApplyTouch(e);
    case EventKind::Key:
        // Indexed without a check: ReportKey and ReportGamepadButton queue only codes that are in
        // range, and a new source of such events must do the same.
        return s.keys[e.code].Apply(e.pressed);
    case EventKind::PadButton:
        return s.pad[e.code].Apply(e.pressed);
    case EventKind::FocusLost:
        ReleaseEverything();
        return true;
    }
    return true;
}

// Opposite keys cancel to 0, and holding both keys of one direction still gives 1.
float KeyAxis(Key positive, Key positiveAlt, Key negative, Key negativeAlt) {
    float v = 0;
    if (Input::GetKey(positive) || Input::GetKey(positiveAlt)) {
        v += 1;
    }
    if (Input::GetKey(negative) || Input::GetKey(negativeAlt)) {
        v -= 1;
    }
    return v;
}

// Compares by size and keeps the sign: 0.5 and -0.8 give -0.8. On a tie the first value wins.
float Farthest(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

// An unknown key reads as not pressed. The cast to an unsigned type makes a negative value huge,
// so one comparison covers both ends.
const Button& KeyState(Key key) {
    static const Button none;
    auto i = static_cast<size_t>(key);
    return i < S().keys.size() ? S().keys[i] : none;
}

const Button& MouseState(int button) {
    static const Button none;
    return button >= 0 && button < 3 ? S().mouse[button] : none;
}

const Button& PadState(GamepadButton button) {
    static const Button none;
    auto i = static_cast<size_t>(button);
    return i < S().pad.size() ? S().pad[i] : none;
}

void Queue(Event e) {
    S().queue.push_back(e);
}

} // namespace

int Input::Attach(SceneHost& host) {
    return host.AddPhaseHook(FramePhase::Input, [] { BeginFrame(); });
}

// Edges have to be cleared before events apply, or a refused event would be refused again in every
// frame. Press A, release A and press B within one frame give A down now, then A up and B down in
// the next: B waits too, which keeps the reported order.
void Input::BeginFrame() {
    State& s = S();
    for (auto& k : s.keys) {
        k.ClearEdges();
    }
    for (auto& b : s.mouse) {
        b.ClearEdges();
    }
    for (auto& b : s.pad) {
        b.ClearEdges();
    }
    s.primary.ClearEdges();
    s.touchesBegunThisFrame.clear();
    s.touchesEndedThisFrame.clear();
    size_t applied = 0;
    while (applied < s.queue.size() && Apply(s.queue[applied])) {
        ++applied;
    }
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(applied));
}

void Input::Reset() {
    // Also turns multi-touch back on, marks the pad as not connected and forgets which axis names
    // were warned about.
    S() = State{};
}

bool Input::GetPointerDown() {
    return S().primary.down;
}
bool Input::GetPointer() {
    return S().primary.held;
}
bool Input::GetPointerUp() {
    return S().primary.up;
}
glm::vec2 Input::PointerPosition() {
    return S().pointer;
}
bool Input::GetMouseButtonDown(int button) {
    return MouseState(button).down;
}
bool Input::GetMouseButton(int button) {
    return MouseState(button).held;
}
bool Input::GetMouseButtonUp(int button) {
    return MouseState(button).up;
}

bool Input::MultiTouchEnabled() {
    return S().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    State& s = S();
    s.multiTouch = enabled;
    if (!enabled && s.touches.size() > 1) {
        // Keep the primary finger (or the oldest one) and forget the rest.
        auto keep = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) {
            return s.primarySource == PrimarySource::Touch && t.id == s.primaryTouch;
        });
        // The front is the oldest because landings append to the list. Lifts of the forgotten
        // fingers match nothing later and are dropped.
        Touch kept = keep != s.touches.end() ? *keep : s.touches.front();
        s.touches.assign(1, kept);
    }
}
int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    // An index out of range gives a default touch with id 0, which a device may also use, so go by
    // TouchCount.
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

bool Input::GetKeyDown(Key key) {
    return KeyState(key).down;
}
bool Input::GetKey(Key key) {
    return KeyState(key).held;
}
bool Input::GetKeyUp(Key key) {
    return KeyState(key).up;
}

bool Input::GamepadConnected() {
    return S().padConnected;
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
    return PadState(button).down;
}
bool Input::GetGamepadButton(GamepadButton button) {
    return PadState(button).held;
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
    return PadState(button).up;
}
glm::vec2 Input::LeftStick() {
    return S().stick;
}

// Keys give a full 1 or -1, so they beat a partly pushed stick: A held with the stick at 0.4 reads
// -1. With A and D both held the keys give 0 and the stick counts again.
float Input::GetAxis(std::string_view name) {
    State& s = S();
    float value = 0;
    bool known = false;
    if (name == "Horizontal") {
        known = true;
        value = Farthest(KeyAxis(Key::D, Key::RightArrow, Key::A, Key::LeftArrow), s.stick.x);
    } else if (name == "Vertical") {
        known = true;
        value = Farthest(KeyAxis(Key::W, Key::UpArrow, Key::S, Key::DownArrow), s.stick.y);
    }
    auto v = s.virtualAxes.find(std::string(name));
    if (v != s.virtualAxes.end()) {
        known = true;
        value = Farthest(value, v->second);
    }
    // The insert succeeds only the first time a name is seen, which limits the warning to one per
    // name even when the axis is read each frame.
    if (!known && s.warnedAxes.insert(std::string(name)).second) {
        Log::Warning("Input axis '" + std::string(name) + "' is not set up; it reads 0");
    }
    return std::clamp(value, -1.0f, 1.0f);
}

void Input::SetVirtualAxis(const std::string& name, float value) {
    // Clamping would let a NaN through, so values that are not finite become 0. Even a 0 makes the
    // name known, and GetAxis then does not warn about it.
    S().virtualAxes[name] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}
void Input::ClearVirtualAxes() {
    S().virtualAxes.clear();
}

void Input::ReportMouseButton(int button, bool pressed, glm::vec2 position) {
    Queue({EventKind::MouseButton, button, pressed, 0, position});
}
void Input::ReportMouseMoved(glm::vec2 position) {
    Queue({EventKind::MouseMove, 0, false, 0, position});
}
void Input::ReportTouch(long long id, bool pressed, glm::vec2 position) {
    Queue({EventKind::Touch, 0, pressed, id, position});
}
void Input::ReportTouchMoved(long long id, glm::vec2 position) {
    Queue({EventKind::TouchMove, 0, false, id, position});
}
void Input::ReportKey(Key key, bool pressed) {
    auto i = static_cast<int>(key);
    if (key != Key::None && i >= 0 && i < static_cast<int>(Key::Count)) {
        Queue({EventKind::Key, i, pressed, 0, {}});
    }
}
void Input::ReportGamepadConnected(bool connected) {
    S().padConnected = connected;
    if (!connected) {
        S().stick = {0, 0};
        for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i) {
            if (S().pad[i].held) {
                // The stick drops to zero at once, but held buttons are let go through the queue,
                // so the next frame sees a normal up edge for them.
                Queue({EventKind::PadButton, i, false, 0, {}});
            }
        }
    }
}
void Input::ReportGamepadButton(GamepadButton button, bool pressed) {
    auto i = static_cast<int>(button);
    if (i >= 0 && i < static_cast<int>(GamepadButton::Count)) {
        Queue({EventKind::PadButton, i, pressed, 0, {}});
    }
}
void Input::ReportLeftStick(glm::vec2 raw) {
    raw = glm::clamp(raw, glm::vec2(-1), glm::vec2(1));
    float length = glm::length(raw);
    // This return also keeps a length of zero away from the division below.
    if (length <= StickDeadZone) {
        S().stick = {0, 0};
        return;
    }
    // Rescale so the stick still reaches every value from 0 to 1 outside the dead zone.
    float scaled = std::min(1.0f, (length - StickDeadZone) / (1.0f - StickDeadZone));
    // The direction stays and only the length is rescaled. A raw (0.6, 0) has length 0.6, which
    // becomes 0.4 / 0.8, so the stick reads (0.5, 0). A corner push of (1, 1) is capped at length
    // 1, about 0.71 on each axis.
    S().stick = raw / length * scaled;
}
void Input::ReplayLeftStick(glm::vec2 value) {
    // Only clamped: a second pass through the dead zone would turn a recorded 0.5 into 0.375.
    S().stick = glm::clamp(value, glm::vec2(-1), glm::vec2(1));
}
void Input::ReportFocusLost() {
    // Queued like the presses, so those reported earlier are applied first and then released with
    // the rest.
    Queue({EventKind::FocusLost, 0, false, 0, {}});
}

} // namespace Platform
