#pragma once

#include "platform/core/Event.h"
#include "platform/reflect/Callbacks.h"
#include "platform/reflect/EnumNames.h"
#include "platform/reflect/MethodBinder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Platform {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <> struct EnumNames<SliderDirection> {
    static constexpr std::array<std::pair<SliderDirection, std::string_view>, 4> values{
        {{SliderDirection::LeftToRight, "LeftToRight"},
         {SliderDirection::RightToLeft, "RightToLeft"},
         {SliderDirection::BottomToTop, "BottomToTop"},
         {SliderDirection::TopToBottom, "TopToBottom"}}};
};

// A value between a minimum and a maximum (whole numbers only when asked), shown by
// a fill rectangle that spans its parent up to the value and a handle placed at it.
// Values outside the range are clamped. Pressing or dragging on it while
// interactable sets the value from the pointer along the fill's parent. Every change
// runs the authored value-changed calls and then raises OnValueChanged.
class Slider : public Selectable, public PointerDragHandler {
public:
    static constexpr std::string_view ContentName = "Slider";
    static void Bind(MethodBinder<Slider>& bind);
    void Reflect(Fields& f) override;

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    // The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection d);
    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    Callbacks& ValueChangedCallbacks() { return _onValueChanged; }
    // Raised after the authored callbacks when a notifying set moves the value; carries the clamped value.
    Event<float>& OnValueChanged() { return _valueChanged; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void Awake() override;

private:
    float Clamped(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 screen);

    RectTransform* Track() const;

    // The byte-sized fields side by side keep a slider in the allocator's 256-byte size: a
    // horde's health bars have two each.
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    float _minValue = 0;
    float _maxValue = 1;
    float _value = 0;
    SliderDirection _direction = SliderDirection::LeftToRight;
    bool _wholeNumbers = false;
    Callbacks _onValueChanged;
    Event<float> _valueChanged;
};

} // namespace Platform
