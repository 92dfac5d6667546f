/*
 * Keeps a number within a range and mirrors it into the anchors of a fill and a handle rectangle.
 * The value setters, range changes and pointer input meet in Set, which clamps, stores, redraws
 * and then notifies. A pointer position becomes a fraction of the track first, and UpdateVisuals
 * turns the stored value back into a fraction for the anchors.
 */
#include "platform/ui/Slider.h"

#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

static_assert(sizeof(Slider) <= 256, "a health bar's sliders fill the allocator's 256-byte size");

void Slider::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("fillRect", _fillRect);
    f("handleRect", _handleRect);
    f("direction", _direction);
    f("minValue", _minValue);
    f("maxValue", _maxValue);
    f("wholeNumbers", _wholeNumbers);
    f("value", _value);
    f("onValueChanged", _onValueChanged);
}

void Slider::Bind(MethodBinder<Slider>& bind) {
    bind("SetValue", &Slider::SetValue);
    bind("SetNormalizedValue", &Slider::SetNormalizedValue);
}

float Slider::Clamped(float value) const {
    // The ends may be given in reverse order, but std::clamp needs them sorted.
    float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    // NaN would pass through std::clamp and then compare unequal to itself, so each later Set
    // would count as a change.
    if (std::isnan(value)) {
        value = lo;
    }
    value = std::clamp(value, lo, hi);
    if (_wholeNumbers) {
        value = std::round(value);
    }
    return value;
}

void Slider::Set(float value, bool notify) {
    value = Clamped(value);
    bool changed = value != _value;
    _value = value;
    // Redrawn even when the value stays: going from range 0..10 to 0..20 with value 5 moves the
    // fill from 0.5 to 0.25 without an event. Storing and redrawing come before the callbacks, so
    // a handler that sets the same value again ends there.
    UpdateVisuals();
    if (changed && notify) {
        _onValueChanged.Invoke();
        _valueChanged.Raise(_value);
    }
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

float Slider::NormalizedValue() const {
    if (_maxValue == _minValue) {
        return 0;
    }
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    // With whole numbers on, 0.26 of the range 0..10 gives 2.6, which Set rounds to 3, so a
    // dragged handle moves in steps.
    SetValue(_minValue + (_maxValue - _minValue) * t);
}

void Slider::SetDirection(SliderDirection d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetFromPointer(data.position);
    }
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetFromPointer(data.position);
    }
}

void Slider::Awake() {
    Selectable::Awake();
    // Authored values may lie outside the range; show them the way they will read.
    _value = Clamped(_value);
    // Set is bypassed here, so correcting an authored value notifies nobody.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis =
        _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft ? 0 : 1;
    bool reversed = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    float t = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        glm::vec2 min = fill->AnchorMin(), max = fill->AnchorMax();
        // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The anchors of the other
        // axis are kept.
        min[axis] = reversed ? 1 - t : 0;
        max[axis] = reversed ? 1 : t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        glm::vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
        min[axis] = max[axis] = reversed ? 1 - t : t;
        handle->SetAnchors(min, max);
    }
}

RectTransform* Slider::Track() const {
    // The parent is measured because the fill itself changes size with the value.
    if (RectTransform* fill = _fillRect.Get()) {
        if (auto* p = dynamic_cast<RectTransform*>(fill->Parent())) {
            return p;
        }
    }
    if (RectTransform* handle = _handleRect.Get()) {
        if (auto* p = dynamic_cast<RectTransform*>(handle->Parent())) {
            return p;
        }
    }
    return dynamic_cast<RectTransform*>(GetTransform());
}

void Slider::SetFromPointer(glm::vec2 screen) {
    RectTransform* track = Track();
    glm::vec2 local;
    if (track == nullptr || !track->WorldToLocalPoint(screen, local)) {
        return;
    }
    int axis =
        _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft ? 0 : 1;
    bool reversed = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    UiRect r = track->Rect();
    float length = r.Size()[axis];
    if (length <= 0) {
        return;
    }
    // Local points are relative to the pivot: on a track 200 wide with a centred pivot, r.min is
    // -100, so local 50 gives 0.75, or 0.25 when reversed.
    float t = std::clamp((local[axis] - r.min[axis]) / length, 0.0f, 1.0f);
    SetNormalizedValue(reversed ? 1 - t : t);
}

} // namespace Platform
