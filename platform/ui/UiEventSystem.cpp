/*
 * Turns the frame's pointer state into down, drag, up and click calls on scene objects. A press
 * finds the object under the pointer and remembers which objects handle each kind of event; drags
 * and the release then go to those, wherever the pointer has moved. Layouts are updated first so
 * that raycasts hit current rectangles, and control tints and joysticks are updated after the
 * handlers have run. Objects are held by reference between frames, because they may be destroyed
 * while the pointer is down.
 */
#include "platform/ui/UiEventSystem.h"

#include "platform/core/SceneHost.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRaycaster.h"

#include <vector>

namespace Platform {

namespace {
template <class I> bool HasHandler(const SceneObject& o) {
    for (const auto& c : o.Components()) {
        if (dynamic_cast<I*>(c.get()) != nullptr && c->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The nearest object at or above `o` with an enabled handler of that kind.
template <class I> SceneObject* FindHandler(SceneObject* o) {
    for (Transform* t = o ? o->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
        if (HasHandler<I>(*t->GetSceneObject())) {
            return t->GetSceneObject();
        }
    }
    return nullptr;
}

// Calls every enabled handler on the object. A handler may destroy or disable the
// others, so each is looked up again by reference before it is called.
template <class I, class F> void Send(SceneObject* o, F&& call) {
    if (o == nullptr) {
        return;
    }
    std::vector<Ref<Component>> targets;
    for (const auto& c : o->Components()) {
        if (dynamic_cast<I*>(c.get()) != nullptr) {
            targets.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& r : targets) {
        Component* c = r.Get();
        // Checked just before the call, so a component that an earlier handler disabled is skipped
        // and one that it enabled is called.
        if (c != nullptr && c->IsActiveAndEnabled()) {
            SceneHost::Guard("Pointer handler", c, [&] { call(*dynamic_cast<I*>(c)); });
        }
    }
}
} // namespace

UiEventSystem::UiEventSystem(SceneHost& host) : _host(host) {
    _hookId = host.AddPhaseHook(FramePhase::Input, [this] { Process(); });
    // The system that was current is remembered, and the destructor makes it current again.
    _previous = _current;
    _current = this;
}

UiEventSystem::~UiEventSystem() {
    _host.RemovePhaseHook(_hookId);
    if (_current == this) {
        _current = _previous;
    }
}

bool UiEventSystem::IsPointerOverUi(const Transform* ignoring) {
    return UiRaycaster::Raycast(Input::PointerPosition(), ignoring) != nullptr;
}

void UiEventSystem::Process() {
    Canvas::UpdateAllLayouts();
    glm::vec2 position = Input::PointerPosition();
    if (Input::GetPointerDown()) {
        Press(position);
    } else if (_holding && Input::GetPointer() && position != _lastPosition) {
        Drag(position);
    }
    // This is not an else branch: a press and release within one frame must run both. The second
    // condition ends a hold when the pointer is no longer down but no release was reported.
    if (Input::GetPointerUp() || (_holding && !Input::GetPointer() && !Input::GetPointerDown())) {
        Release(position);
    }
    bool inside = false;
    if (SceneObject* target = _downHandler.Get(); target != nullptr && _holding) {
        SceneObject* over = UiRaycaster::Raycast(position);
        // A hit on a descendant counts as inside, so a label on a button does not end its pressed
        // look.
        inside = over != nullptr && over->GetTransform()->IsChildOf(*target->GetTransform());
    }
    Selectable::RefreshAll(_holding ? _downHandler.Get() : nullptr, inside);
    FloatingJoystick::ProcessAll();
}

void UiEventSystem::Press(glm::vec2 position) {
    SceneObject* hit = UiRaycaster::Raycast(position);
    _holding = true;
    _pressBeganOverUi = hit != nullptr;
    _pressPosition = _lastPosition = position;
    _pressTarget = hit;
    // Each kind is searched for separately, so one press can serve several objects: a child may
    // take the click while an ancestor takes the drag.
    _downHandler = FindHandler<PointerDownHandler>(hit);
    _clickHandler = FindHandler<PointerClickHandler>(hit);
    _dragHandler = FindHandler<PointerDragHandler>(hit);
    PointerEventData data{position, position, {0, 0}, hit};
    Send<PointerDownHandler>(_downHandler.Get(), [&](PointerDownHandler& h) { h.OnPointerDown(data); });
}

void UiEventSystem::Drag(glm::vec2 position) {
    // The delta is built before _lastPosition is overwritten; the other order would make it zero.
    PointerEventData data{position, _pressPosition, position - _lastPosition, _pressTarget.Get()};
    _lastPosition = position;
    Send<PointerDragHandler>(_dragHandler.Get(), [&](PointerDragHandler& h) { h.OnDrag(data); });
}

void UiEventSystem::Release(glm::vec2 position) {
    // The last movement is sent as a drag before the up call, so a drag handler sees the final
    // position. The delta in the release data is then zero.
    if (_holding && position != _lastPosition) {
        Drag(position);
    }
    PointerEventData data{position, _pressPosition, position - _lastPosition, _pressTarget.Get()};
    Send<PointerUpHandler>(_downHandler.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clickHandler = _clickHandler.Get();
    // A click needs the release to lead to the same handler as the press. Pressing one button and
    // letting go over another clicks neither. The handler is read after the up calls, since they
    // may have destroyed it.
    if (clickHandler != nullptr &&
        FindHandler<PointerClickHandler>(UiRaycaster::Raycast(position)) == clickHandler) {
        Send<PointerClickHandler>(clickHandler, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    }
    _holding = false;
    _pressTarget.Reset();
    _downHandler.Reset();
    _clickHandler.Reset();
    _dragHandler.Reset();
}

} // namespace Platform
