#include "quickprototyping/ScaleUpDownAnimation.h"

#include "platform/reflect/Fields.h"
#include "platform/tween/Tweens.h"
#include "quickprototyping/TweenSettingsExtensions.h"

namespace QuickPrototyping::UI {

namespace {
constexpr float NormalSize = 1;
} // namespace

void ScaleUpDownAnimation::Reflect(Platform::Fields& f) {
    UITweenAnimation::Reflect(f);
    f("_additionalSize", _additionalSize);
    f("_scaleUpSettings", _scaleUpSettings);
    f("_scaleDownSettings", _scaleDownSettings);
}

Platform::Tween ScaleUpDownAnimation::PlayTween() {
    Platform::RectTransform* rect = TargetRectTransform();
    if (rect == nullptr) {
        return {};
    }
    Platform::Tween up = TweenSettingsExtensions::Apply(
        Platform::Tweens::Scale(rect, NormalSize + _additionalSize, _scaleUpSettings.Duration()),
        _scaleUpSettings);
    Platform::Tween down = TweenSettingsExtensions::Apply(
        Platform::Tweens::Scale(rect, NormalSize, _scaleDownSettings.Duration()), _scaleDownSettings);
    // The sequence is what the tween manager advances, so it takes the clock of the pulse's
    // first step: on unscaled time by default, so the pulse plays during a pause.
    return Platform::Tweens::CreateSequence()
        .Append(up)
        .Append(down)
        .SetUpdate(_scaleUpSettings.UpdateType(), _scaleUpSettings.IsIndependentUpdate())
        .SetTarget(rect);
}

} // namespace QuickPrototyping::UI
