/*
 * Edits settings in place through chainable setters, and Apply copies the result onto an already
 * built tween. The two SetEase overloads also flip the use-curve flag, which is what Apply reads
 * to choose between ease and curve.
 */
#include "quickprototyping/TweenSettingsExtensions.h"

namespace QuickPrototyping::UI {

TweenSettings& TweenSettingsExtensions::SetDuration(TweenSettings& settings, float duration) {
    settings.SetDuration(duration);
    return settings;
}

TweenSettings& TweenSettingsExtensions::SetUseCurve(TweenSettings& settings, bool useCurve) {
    settings.SetUseCurve(useCurve);
    return settings;
}

// The stored curve is kept, only switched off, so a later SetUseCurve(true) brings it back. In a
// chain the last SetEase call decides.
TweenSettings& TweenSettingsExtensions::SetEase(TweenSettings& settings, Platform::Ease ease) {
    settings.SetUseCurve(false);
    settings.SetEase(ease);
    return settings;
}

TweenSettings& TweenSettingsExtensions::SetEase(TweenSettings& settings,
                                                const Platform::AnimationCurve& curve) {
    settings.SetUseCurve(true);
    settings.SetAnimationCurve(curve);
    return settings;
}

TweenSettings& TweenSettingsExtensions::SetLoops(TweenSettings& settings, int loops,
                                                 Platform::LoopType loopType) {
    settings.SetLoops(loops);
    settings.SetLoopType(loopType);
    return settings;
}

TweenSettings& TweenSettingsExtensions::SetIsIndependentUpdate(TweenSettings& settings,
                                                               bool isIndependentUpdate) {
    settings.SetIsIndependentUpdate(isIndependentUpdate);
    return settings;
}

// Exactly one of curve and ease reaches the tween. Loops are passed on even when 0, and the same
// tween is returned so that calls can be chained.
Platform::Tween TweenSettingsExtensions::Apply(const Platform::Tween& tween, const TweenSettings& settings) {
    if (settings.UseCurve()) {
        tween.SetEase(settings.AnimationCurve());
    } else {
        tween.SetEase(settings.Ease());
    }
    tween.SetLoops(settings.Loops(), settings.LoopType());
    tween.SetUpdate(settings.UpdateType(), settings.IsIndependentUpdate());
    return tween;
}

} // namespace QuickPrototyping::UI
