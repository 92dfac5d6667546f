#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace Platform {

// An on-screen stick that appears where the finger comes down. Its own rectangle is
// the area that takes presses; a press that starts there, and not on another
// element of the interface, puts the base under the finger, and the knob (a child
// of the base, anchored at its centre) then follows the finger up to the radius.
// The deflection over the radius, zero inside the dead zone (a fraction of the
// radius), feeds two of Input's axes as virtual values, so it merges with keys and
// gamepad; letting go, or the stick going away, sets them back to zero.
class FloatingJoystick : public Behaviour {
public:
    static constexpr std::string_view ContentName = "FloatingJoystick";
    void Reflect(Fields& f) override;

    RectTransform* Base() const { return _base.Get(); }
    void SetBase(RectTransform* base);
    RectTransform* Knob() const { return _knob.Get(); }
    void SetKnob(RectTransform* knob) { _knob = knob; }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    float DeadZone() const { return _deadZone; }
    void SetDeadZone(float deadZone) { _deadZone = deadZone; }

    bool IsHeld() const { return _held; }
    // Each component in [-1, 1]; the length is at most 1.
    glm::vec2 Direction() const { return _direction; }

    // Reads the pointer for this frame; the event system calls it for every enabled
    // stick after the interface has had the pointer.
    void Process();
    static void ProcessAll();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Begin(glm::vec2 screen);
    void Follow(glm::vec2 screen);
    void End();
    void Feed(glm::vec2 value);
    void HideBase();
    float UnitsPerPixel() const;

    Ref<RectTransform> _base;
    Ref<RectTransform> _knob;
    float _radius = 120;
    float _deadZone = 0.1f;
    std::string _horizontalAxis = "Horizontal";
    std::string _verticalAxis = "Vertical";
    bool _hideWhenReleased = true;

    bool _held = false;
    glm::vec2 _origin{0};
    glm::vec2 _direction{0};
};

} // namespace Platform
