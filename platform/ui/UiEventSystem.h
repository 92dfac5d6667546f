#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

#include <glm/vec2.hpp>

namespace Platform {

class SceneHost;

// Hands the primary pointer (the left mouse button or the first finger) to the
// interface once per frame, in the host's input phase right after Input has taken
// the frame's reports; make it after Input::Attach. It lays the canvases out for the
// screen, sends presses, drags, releases and clicks to the elements under the
// pointer (see PointerHandlers), updates the controls' tints and then lets the
// on-screen joysticks read the pointer, so they see which presses the interface took.
class UiEventSystem {
public:
    explicit UiEventSystem(SceneHost& host);
    ~UiEventSystem();
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    static UiEventSystem* Current() { return _current; }

    // Whether an element that catches the pointer lies under it now (elements under
    // `ignoring` do not count).
    static bool IsPointerOverUi(const Transform* ignoring = nullptr);

    // The element the held pointer came down on, if it caught one.
    SceneObject* PressTarget() const { return _pressTarget.Get(); }
    // Whether the current (or last) press began over an element.
    bool PressBeganOverUi() const { return _pressBeganOverUi; }

    // The per-frame step; the hook calls it.
    void Process();

private:
    void Press(glm::vec2 position);
    void Drag(glm::vec2 position);
    void Release(glm::vec2 position);

    SceneHost& _host;
    int _hookId = 0;
    Ref<SceneObject> _pressTarget;
    Ref<SceneObject> _downHandler;
    Ref<SceneObject> _clickHandler;
    Ref<SceneObject> _dragHandler;
    glm::vec2 _pressPosition{0};
    glm::vec2 _lastPosition{0};
    bool _pressBeganOverUi = false;
    bool _holding = false;
    UiEventSystem* _previous = nullptr;

    static inline UiEventSystem* _current = nullptr;
};

} // namespace Platform
