/*
 * Translates SDL keyboard, mouse, touch, gamepad and focus-lost events into Input reports.
 * HandleEvent does the dispatching and turns positions into drawable pixels counted from the
 * bottom left. The open pad and its instance id are shared file-level state: OpenPad fills them,
 * CloseGamepad clears them, and button, axis and removal events are matched against them, so a
 * second pad is ignored while one is open. OpenFirstGamepad needs SDL's game controller subsystem
 * to be initialised first and otherwise does nothing.
 */
#include "platform/input/SdlInput.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"

#include <SDL.h>
#include <string>

namespace Platform {

namespace {

// Null while no pad is open; OpenPad refuses to open another while it is set.
SDL_GameController* g_pad = nullptr;
// SDL instance id of the open pad, which is not the device index OpenPad takes. Real ids are never
// negative, so -1 matches no device.
SDL_JoystickID g_padId = -1;

// The three range checks rely on Key listing A to Z, Alpha1 to Alpha9 and F1 to F12 without gaps
// and in SDL's order: SDL_SCANCODE_C lies 2 past A and becomes Key::A + 2. Scancodes name physical
// positions, so the result does not depend on the keyboard layout. A key without a counterpart
// gives Key::None, which HandleEvent still passes on.
Key FromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    }
    // SDL numbers 0 after 9, so zero does not fit this run and is handled in the switch.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
    case SDL_SCANCODE_0:
        return Key::Alpha0;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_UP:
        return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
        return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
        return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return Key::RightArrow;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightControl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    default:
        return Key::None;
    }
}

// Returns false and leaves `out` unwritten for a button without a counterpart, so callers must
// test the result before reading it. Face buttons are named by position: A is South, B is East.
bool FromPadButton(Uint8 b, GamepadButton& out) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        out = GamepadButton::South;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = GamepadButton::East;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = GamepadButton::West;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = GamepadButton::North;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = GamepadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        out = GamepadButton::Guide;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = GamepadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        out = GamepadButton::LeftStick;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        out = GamepadButton::RightStick;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = GamepadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = GamepadButton::RightShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = GamepadButton::DPadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = GamepadButton::DPadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = GamepadButton::DPadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = GamepadButton::DPadRight;
        return true;
    default:
        return false;
    }
}

// Does nothing when a pad is already open or the device is no game controller. A failed open
// leaves g_pad null, so another device can still be tried.
void OpenPad(int deviceIndex) {
    if (g_pad != nullptr || !SDL_IsGameController(deviceIndex)) {
        return;
    }
    g_pad = SDL_GameControllerOpen(deviceIndex);
    if (g_pad == nullptr) {
        Log::Warning(std::string("Gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    // Later button, axis and removal events carry the instance id, while the device index may
    // shift as devices come and go.
    g_padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_pad));
    const char* name = SDL_GameControllerName(g_pad);
    // SDL may return null for the name, and a std::string must not be built from null.
    Log::Info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
    Input::ReportGamepadConnected(true);
}

// Needs an open pad. SDL's axis range is -32768 to 32767, so 32767 gives 1 and 16384 about 0.5.
float AxisValue(SDL_GameControllerAxis axis) {
    return static_cast<float>(SDL_GameControllerGetAxis(g_pad, axis)) / 32767.0f;
}

} // namespace

void SdlInput::OpenFirstGamepad() {
    if ((SDL_WasInit(SDL_INIT_GAMECONTROLLER) & SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    // Stops at the first pad that opens; devices that are skipped or fail leave g_pad null and the
    // search goes on.
    for (int i = 0; i < SDL_NumJoysticks() && g_pad == nullptr; ++i) {
        OpenPad(i);
    }
}

// A repeated call finds g_pad null and does nothing, so the disconnection is reported once.
void SdlInput::CloseGamepad() {
    if (g_pad != nullptr) {
        SDL_GameControllerClose(g_pad);
        g_pad = nullptr;
        g_padId = -1;
        Input::ReportGamepadConnected(false);
    }
}

void SdlInput::HandleEvent(const SDL_Event& e, glm::vec2 pixelsPerPoint, glm::vec2 drawableSize) {
    // Window y grows downwards from the top, hence the flip: with a drawable 1200 high and 2
    // pixels per point, y = 100 becomes 1200 - 200 = 1000.
    auto toPixels = [&](float x, float y) {
        return glm::vec2(x * pixelsPerPoint.x, drawableSize.y - y * pixelsPerPoint.y);
    };
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // SDL repeats the key-down event while a key is held; dropping repeats leaves one report
        // per press.
        if (e.key.repeat == 0) {
            Input::ReportKey(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) {
            break; // the finger itself is reported as a touch
        }
        // Input counts left, right, middle as 0, 1, 2, whereas SDL's order puts middle before
        // right. Other buttons become -1 and are dropped.
        int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                     : e.button.button == SDL_BUTTON_RIGHT  ? 1
                     : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                            : -1;
        if (button >= 0) {
            Input::ReportMouseButton(
                button, e.type == SDL_MOUSEBUTTONDOWN,
                toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
    }
    case SDL_MOUSEMOTION:
        // SDL also makes mouse motion out of touches; letting it through would report the finger
        // twice.
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            Input::ReportMouseMoved(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // Finger coordinates are normally 0 to 1 across the window, so they scale by the drawable
        // size and not by pixelsPerPoint. At a height of 1200, y = 0.25 becomes 900.
        glm::vec2 p(e.tfinger.x * drawableSize.x, (1.0f - e.tfinger.y) * drawableSize.y);
        if (e.type == SDL_FINGERMOTION) {
            Input::ReportTouchMoved(static_cast<long long>(e.tfinger.fingerId), p);
        } else {
            Input::ReportTouch(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN, p);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // In this event `which` is a device index, unlike in the removal, button and axis events,
        // where it is an instance id.
        OpenPad(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (g_pad != nullptr && e.cdevice.which == g_padId) {
            Log::Info("Gamepad disconnected");
            // Closing has to come first, because the search for a successor stops at once while
            // g_pad is set. Input therefore sees a disconnect before any new connect.
            CloseGamepad();
            OpenFirstGamepad();
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        GamepadButton b;
        // The order of the tests matters: `b` has no value until FromPadButton returns true.
        if (g_pad != nullptr && e.cbutton.which == g_padId && FromPadButton(e.cbutton.button, b)) {
            Input::ReportGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        // An event carries one axis only, so both are read again and the stick is reported as a
        // whole vector. Other axes are ignored here.
        if (g_pad != nullptr && e.caxis.which == g_padId &&
            (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)) {
            // SDL's y grows downwards; the game's stick y grows upwards.
            Input::ReportLeftStick(
                {AxisValue(SDL_CONTROLLER_AXIS_LEFTX), -AxisValue(SDL_CONTROLLER_AXIS_LEFTY)});
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            Input::ReportFocusLost();
        }
        break;
    default:
        break;
    }
}

} // namespace Platform
