#pragma once

#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenOptions.h"
#include "quickprototyping/TweenSettings.h"

namespace QuickPrototyping::UI {

// Chainable changes of settings (each returns the settings it was given) and the one
// way settings reach a tween.
class TweenSettingsExtensions {
public:
    static TweenSettings& SetDuration(TweenSettings& settings, float duration);
    static TweenSettings& SetUseCurve(TweenSettings& settings, bool useCurve);
    // Choosing an ease turns the curve off; choosing a curve turns it on.
    static TweenSettings& SetEase(TweenSettings& settings, Platform::Ease ease);
    static TweenSettings& SetEase(TweenSettings& settings, const Platform::AnimationCurve& curve);
    static TweenSettings& SetLoops(TweenSettings& settings, int loops, Platform::LoopType loopType);
    static TweenSettings& SetIsIndependentUpdate(TweenSettings& settings, bool isIndependentUpdate);

    // Ease, loops, update type and unscaled time, in that order. Not the duration: the
    // tween was made with it.
    static Platform::Tween Apply(const Platform::Tween& tween, const TweenSettings& settings);
};

} // namespace QuickPrototyping::UI
