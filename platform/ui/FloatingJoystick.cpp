/*
 * Turns a pointer drag into two virtual input axes. ProcessAll steps the active sticks, and
 * Process switches on _held: a press inside the area calls Begin, holding calls Follow, and
 * letting go calls End. Begin, Follow and End all lead to Feed, which stores the direction and
 * writes both axes.
 */
#include "platform/ui/FloatingJoystick.h"

#include "platform/core/ActiveList.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/reflect/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform {

void FloatingJoystick::Reflect(Fields& f) {
    f("base", _base);
    f("knob", _knob);
    f("radius", _radius);
    f("deadZone", _deadZone);
    f("horizontalAxis", _horizontalAxis);
    f("verticalAxis", _verticalAxis);
    f("hideWhenReleased", _hideWhenReleased);
}

void FloatingJoystick::ProcessAll() {
    // A stick's handlers may enable or disable others; walk a copy.
    std::vector<FloatingJoystick*> sticks = ActiveList<FloatingJoystick>::Items();
    // The references are checked again at each turn, so a stick that an earlier one destroyed or
    // disabled is skipped.
    std::vector<Ref<FloatingJoystick>> refs(sticks.begin(), sticks.end());
    for (auto& r : refs) {
        if (FloatingJoystick* j = r.Get(); j != nullptr && j->IsActiveAndEnabled()) {
            j->Process();
        }
    }
}

void FloatingJoystick::Process() {
    glm::vec2 position = Input::PointerPosition();
    if (!_held) {
        auto* area = dynamic_cast<RectTransform*>(GetTransform());
        if (Input::GetPointerDown() && area != nullptr && area->ContainsWorldPoint(position) &&
            !UiEventSystem::IsPointerOverUi(GetTransform())) {
            Begin(position);
        }
        return;
    }
    if (Input::GetPointer()) {
        Follow(position);
    } else {
        End();
    }
}

void FloatingJoystick::SetBase(RectTransform* base) {
    _base = base;
    if (!_held) {
        HideBase();
    }
}

void FloatingJoystick::OnEnable() {
    ActiveList<FloatingJoystick>::Add(this);
    HideBase();
}

void FloatingJoystick::HideBase() {
    // A stick that is not active and enabled leaves its base alone; OnEnable calls this again and
    // catches up.
    if (_hideWhenReleased && IsActiveAndEnabled()) {
        if (RectTransform* base = _base.Get()) {
            base->GetSceneObject()->SetActive(false);
        }
    }
}

void FloatingJoystick::OnDisable() {
    ActiveList<FloatingJoystick>::Remove(this);
    // Without this the axes would keep their last value after the stick is disabled in mid-drag.
    if (_held) {
        End();
    }
}

void FloatingJoystick::Begin(glm::vec2 screen) {
    _held = true;
    _origin = screen;
    if (RectTransform* base = _base.Get()) {
        base->GetSceneObject()->SetActive(true);
        base->SetPosition({screen, base->Position().z});
    }
    // The offset is still zero here, so this centres the knob and feeds zero to the axes.
    Follow(screen);
}

void FloatingJoystick::Follow(glm::vec2 screen) {
    glm::vec2 offset = (screen - _origin) * UnitsPerPixel();
    // The lower bound keeps the divisions below defined for a radius of zero.
    float radius = std::max(_radius, 1e-3f);
    float length = glm::length(offset);
    // With a radius of 100, an offset of (300, 400) has length 500 and shrinks to (60, 80), which
    // feeds (0.6, 0.8).
    if (length > radius) {
        offset *= radius / length;
    }
    if (RectTransform* knob = _knob.Get()) {
        knob->SetAnchoredPosition(offset);
    }
    glm::vec2 value = offset / radius;
    // Values past the dead zone are not rescaled: with a dead zone of 0.2, a length of 0.19 feeds
    // zero and 0.2 feeds 0.2.
    Feed(glm::length(value) < _deadZone ? glm::vec2(0) : value);
}

void FloatingJoystick::End() {
    _held = false;
    if (RectTransform* knob = _knob.Get()) {
        knob->SetAnchoredPosition({0, 0});
    }
    HideBase();
    Feed({0, 0});
}

void FloatingJoystick::Feed(glm::vec2 value) {
    _direction = value;
    Input::SetVirtualAxis(_horizontalAxis, value.x);
    Input::SetVirtualAxis(_verticalAxis, value.y);
}

float FloatingJoystick::UnitsPerPixel() const {
    // The radius is in the canvas's units, like every other size of the interface.
    const Transform* reference = _base ? static_cast<const Transform*>(_base.Get()) : GetTransform();
    // At a scale of 2, a drag of 50 pixels is 25 units. A scale of zero falls back to one unit per
    // pixel.
    float scale = std::abs(reference->LossyScale().x);
    return scale > 0 ? 1.0f / scale : 1.0f;
}

} // namespace Platform
