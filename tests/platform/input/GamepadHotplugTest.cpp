// A pad plugged in and pulled out while the game runs, through SDL's own device events
// (a virtual pad stands in for the hardware): the game says so once each way, and a
// button held at the moment of unplugging is released instead of sticking.
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

using namespace Platform;

namespace {

class GamepadHotplugTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            GTEST_SKIP() << "no game controller subsystem: " << SDL_GetError();
        }
        Input::Reset();
        Input::Attach(_host);
    }
    void TearDown() override {
        SdlInput::CloseGamepad();
        if (_virtualIndex >= 0) {
            SDL_JoystickDetachVirtual(_virtualIndex);
        }
        Input::Reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // What the window's event pump does with SDL's queue, then one frame.
    void Frame() {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            SdlInput::HandleEvent(e, {1, 1}, {540, 960});
        }
        _host.Frame(1.0 / 60);
    }

    void PlugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        _virtualIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(_virtualIndex, 0) << SDL_GetError();
        Frame();
        _joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(_virtualIndex));
    }

    void Unplug() {
        ASSERT_EQ(SDL_JoystickDetachVirtual(_virtualIndex), 0) << SDL_GetError();
        _virtualIndex = -1;
        _joystick = nullptr;
        Frame();
    }

    int LogLines(const std::string& text) const {
        int n = 0;
        for (const auto& entry : _log.Entries()) {
            n += entry.message.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    LogCapture _log;
    SceneHost _host;
    int _virtualIndex = -1;
    SDL_Joystick* _joystick = nullptr;
};

TEST_F(GamepadHotplugTest, PlugAndUnplugMidRunAreToldOnceAndReleaseHeldButtons) {
    ASSERT_FALSE(Input::GamepadConnected());
    PlugIn();
    ASSERT_TRUE(Input::GamepadConnected()) << "the added device is opened as the pad";
    EXPECT_EQ(LogLines("Gamepad connected"), 1);

    ASSERT_NE(_joystick, nullptr);
    SDL_JoystickSetVirtualButton(_joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Frame();
    Frame();
    ASSERT_TRUE(Input::GetGamepadButton(GamepadButton::South));

    Unplug();
    Frame();
    EXPECT_FALSE(Input::GamepadConnected());
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::South)) << "a held button must not stick";
    EXPECT_EQ(LogLines("Gamepad disconnected"), 1);

    for (int i = 0; i < 10; ++i) {
        Frame(); // the game runs on without a pad
    }
    EXPECT_EQ(LogLines("Gamepad disconnected"), 1) << "said once";
}

} // namespace
