#pragma once

#include "platform/core/SceneHost.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include <gtest/gtest.h>
#include <memory>

// A real window and GL renderer for a test; the test is skipped where no display can be
// opened, so headless machines without a virtual display still run the rest.
class GlWindowTest : public ::testing::Test {
protected:
    Platform::SceneHost host;
    std::unique_ptr<Platform::Window> window;
    std::unique_ptr<Platform::Renderer> renderer;

    // Small, without high-DPI scaling or vsync, so pixels are where the test expects them
    // and frames do not wait. False when the test was skipped or failed.
    bool OpenWindow(int width, int height, bool resizable = true) {
        Platform::Input::Reset();
        Platform::WindowOptions options;
        options.width = width;
        options.height = height;
        options.highDpi = false;
        options.vsync = false;
        options.resizable = resizable;
        window = Platform::Window::TryCreate(options);
        if (!window) {
            [] { GTEST_SKIP() << "no display to open a GL window on"; }();
            return false;
        }
        renderer = Platform::Renderer::Create(host, window.get());
        if (renderer->IsNull()) {
            // Fatal, so the test body does not run on a null renderer.
            [] { FAIL() << "a window opened but the GL renderer did not"; }();
            return false;
        }
        Platform::Input::Attach(host);
        return true;
    }

    // After the scene is cleared and anything drawing with the renderer is gone.
    void CloseWindow() {
        renderer.reset();
        window.reset();
        Platform::Input::Reset();
    }
};
