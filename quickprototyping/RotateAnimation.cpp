/*
 * Builds one rotation tween about Z from the authored angle, mode and timing, and returns it to
 * the base that asked for it.
 */
#include "quickprototyping/RotateAnimation.h"

#include "platform/reflect/Fields.h"
#include "platform/tween/Tweens.h"
#include "quickprototyping/TweenSettingsExtensions.h"

namespace QuickPrototyping::UI {

void RotateAnimation::Reflect(Platform::Fields& f) {
    UITweenAnimation::Reflect(f);
    f("_endRotation", _endRotation);
    f("_rotateMode", _rotateMode);
    f("_tweenSettigns", _tweenSettigns);
}

Platform::Tween RotateAnimation::PlayTween() {
    Platform::RectTransform* rect = TargetRectTransform();
    // With no rectangle to turn, the caller gets an empty tween and must cope with it.
    if (rect == nullptr) {
        return {};
    }
    Platform::Tween tween =
        Platform::Tweens::Rotate(rect, glm::vec3(0, 0, _endRotation), _tweenSettigns.Duration(), _rotateMode);
    return TweenSettingsExtensions::Apply(tween, _tweenSettigns);
}

} // namespace QuickPrototyping::UI
