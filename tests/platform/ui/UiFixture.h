/*
 * Sets up a scene without a window for interface tests, and offers helpers that build elements and
 * play pointer input. Input reports are only queued until a frame runs, so each pointer helper
 * reports one change and then advances the host by one frame. A derived fixture that overrides
 * set-up or tear-down has to call this one as well.
 */
#pragma once

#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace Platform::Testing {

// A headless host with input, the event system and one canvas at the reference size
// (one canvas unit is one pixel).
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Input and screen size are global, so they are reset here and again in tear-down to keep
        // one test from affecting the next.
        Input::Reset();
        Screen::SetSize(1080, 1920);
        Input::Attach(host);
        events = std::make_unique<UiEventSystem>(host);
        canvas = SceneObject::CreateWith<RectTransform>("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The scene is cleared while the event system is still there for its components. From here
        // on the canvas pointer dangles.
        host.Clear();
        events.reset();
        Input::Reset();
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    }

    RectTransform* Root() const { return canvas->Root(); }

    // An element with fixed size, anchored at its parent's centre unless told.
    static RectTransform* Element(const char* name, Transform* parent, glm::vec2 position, glm::vec2 size,
                                  glm::vec2 anchor = {0.5f, 0.5f}) {
        auto* rt =
            static_cast<RectTransform*>(SceneObject::CreateWith<RectTransform>(name, parent)->GetTransform());
        // Both anchors are the same point, so the size is taken as it is, and the pivot is the
        // centre. Position {0, 400} under the root thus puts the middle at pixel (540, 1360).
        rt->SetRect(anchor, anchor, {0.5f, 0.5f}, position, size);
        return rt;
    }
    static UiImage* Panel(const char* name, Transform* parent, glm::vec2 position, glm::vec2 size) {
        return Element(name, parent, position, size)->GetSceneObject()->AddComponent<UiImage>();
    }

    void Frame() { host.Frame(1.0 / 60); }
    void Press(glm::vec2 at) {
        Input::ReportMouseButton(0, true, at);
        Frame();
    }
    void MoveTo(glm::vec2 at) {
        Input::ReportMouseMoved(at);
        Frame();
    }
    void Release(glm::vec2 at) {
        Input::ReportMouseButton(0, false, at);
        Frame();
    }
    // Press and release fall in separate frames, so a tap takes two.
    void Tap(glm::vec2 at) {
        Press(at);
        Release(at);
    }

    // Declared before the event system, which is built on it, so it is also destroyed after it.
    SceneHost host;
    std::unique_ptr<UiEventSystem> events;
    Canvas* canvas = nullptr;
};

} // namespace Platform::Testing
