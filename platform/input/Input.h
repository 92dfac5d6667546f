#pragma once

#include "platform/input/Key.h"

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneHost;

struct Touch {
    long long id = 0;
    glm::vec2 position{0};
};

// What the player does with pointer, keyboard and gamepad, as seen by this frame.
//
// Devices (the window's event pump, or a test) report through the Report* calls at any
// time; the reports are queued and applied at the start of the next frame, right after
// the previous frame's edges (down/up this frame) are cleared. A press and a release of
// the same key or pointer that arrive within one frame are split over two frames, so
// a quick tap always shows as down, then up, and is never lost.
//
// Positions are in pixels of the drawable area with the origin at the bottom left and
// y growing upwards.
class Input {
public:
    // Registers the per-frame step on the host's input phase; returns the hook id.
    static int Attach(SceneHost& host);
    // The per-frame step: clears edges and applies the queued reports.
    static void BeginFrame();
    // Forgets all state and queued reports (tests, scene host restarts).
    static void Reset();

    // Primary pointer: the left mouse button, or the first finger on a touch screen.
    static bool GetPointerDown();
    static bool GetPointer();
    static bool GetPointerUp();
    static glm::vec2 PointerPosition();
    // Mouse buttons 0 (left, the primary pointer), 1 (right), 2 (middle).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);

    // With multi-touch off only the first finger is reported.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static int TouchCount();
    static Touch GetTouch(int index);

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);

    static bool GamepadConnected();
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    // After the dead zone, each component in [-1, 1], y up.
    static glm::vec2 LeftStick();

    // "Horizontal" (A/D, left/right arrows, stick x) and "Vertical" (S/W, down/up
    // arrows, stick y), merged with any virtual value set for the same name; of all
    // sources the one pushed farthest wins. Unknown names read 0 with one warning.
    static float GetAxis(std::string_view name);
    // A value from a software control (an on-screen joystick); kept until set again.
    static void SetVirtualAxis(const std::string& name, float value);
    static void ClearVirtualAxes();
    static constexpr float StickDeadZone = 0.2f;

    // Device reports.
    static void ReportMouseButton(int button, bool pressed, glm::vec2 position);
    static void ReportMouseMoved(glm::vec2 position);
    static void ReportTouch(long long id, bool pressed, glm::vec2 position);
    static void ReportTouchMoved(long long id, glm::vec2 position);
    static void ReportKey(Key key, bool pressed);
    static void ReportGamepadConnected(bool connected);
    static void ReportGamepadButton(GamepadButton button, bool pressed);
    // Raw stick values in [-1, 1], y up; the dead zone is applied here.
    static void ReportLeftStick(glm::vec2 raw);
    // A stick value already past the dead zone, as a recording of LeftStick holds it, so a
    // replay gives the very value the recorded frame read.
    static void ReplayLeftStick(glm::vec2 value);
    // Focus lost: every held key and button is released, so nothing sticks down.
    static void ReportFocusLost();
};

} // namespace Platform
