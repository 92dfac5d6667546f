/*
 * Builds tweens that animate one property of an interface component. Each method gives Tweens a
 * getter and a setter that go through the component's own accessors, with the component itself as
 * the first argument. The lambdas hold the bare pointer and use it unchecked, so the component
 * must not be null.
 */
#include "platform/ui/UiTweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"

namespace Platform {

// The setter clamps what is written, so a tween towards 1.5 stops filling at 1.
Tween UiTweens::FillAmount(UiImage* image, float end, float duration) {
    return Tweens::To(
        image, [image] { return image->FillAmount(); }, [image](float v) { image->SetFillAmount(v); }, end,
        duration);
}

Tween UiTweens::Value(Slider* slider, float end, float duration, bool snapping) {
    return Tweens::To(
               slider, [slider] { return slider->Value(); }, [slider](float v) { slider->SetValue(v); }, end,
               duration)
        .SetSnapping(snapping);
}

Tween UiTweens::SizeDelta(RectTransform* rect, glm::vec2 end, float duration, bool snapping) {
    return Tweens::To(
               rect, [rect] { return rect->SizeDelta(); }, [rect](glm::vec2 v) { rect->SetSizeDelta(v); },
               end, duration)
        .SetSnapping(snapping);
}

Tween UiTweens::AnchoredPosition(RectTransform* rect, glm::vec2 end, float duration, bool snapping) {
    return Tweens::To(
               rect, [rect] { return rect->AnchoredPosition(); },
               [rect](glm::vec2 v) { rect->SetAnchoredPosition(v); }, end, duration)
        .SetSnapping(snapping);
}

// The getter and setter carry the whole colour, the same one ColorTo animates, so running both on
// one graphic makes them write the same property.
Tween UiTweens::Fade(Graphic* graphic, float end, float duration) {
    return Tweens::ToAlpha(
        graphic, [graphic] { return graphic->GetColor(); }, [graphic](Color c) { graphic->SetColor(c); }, end,
        duration);
}

Tween UiTweens::ColorTo(Graphic* graphic, Color end, float duration) {
    return Tweens::To(
        graphic, [graphic] { return graphic->GetColor(); }, [graphic](Color c) { graphic->SetColor(c); }, end,
        duration);
}

// Writes the group's alpha, not the colour of a graphic, so it does not compete with the colour
// tweens for a property.
Tween UiTweens::Fade(CanvasGroup* group, float end, float duration) {
    return Tweens::To(
        group, [group] { return group->Alpha(); }, [group](float v) { group->SetAlpha(v); }, end, duration);
}

} // namespace Platform
