#pragma once

#include "platform/math/Color.h"
#include "platform/tween/Tween.h"

#include <glm/vec2.hpp>

namespace Platform {

class CanvasGroup;
class Graphic;
class UiImage;
class RectTransform;
class Slider;

// Tweens of interface properties, each bound to the component it animates (it is
// killed without callbacks when that component goes away).
class UiTweens {
public:
    static Tween FillAmount(UiImage* image, float end, float duration);
    static Tween Value(Slider* slider, float end, float duration, bool snapping = false);
    static Tween SizeDelta(RectTransform* rect, glm::vec2 end, float duration, bool snapping = false);
    static Tween AnchoredPosition(RectTransform* rect, glm::vec2 end, float duration, bool snapping = false);
    // Only the alpha of the graphic's colour.
    static Tween Fade(Graphic* graphic, float end, float duration);
    static Tween ColorTo(Graphic* graphic, Color end, float duration);
    static Tween Fade(CanvasGroup* group, float end, float duration);
};

} // namespace Platform
