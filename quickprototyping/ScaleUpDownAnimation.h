#pragma once

#include "quickprototyping/TweenSettings.h"
#include "quickprototyping/UITweenAnimation.h"

#include <string_view>

namespace QuickPrototyping::UI {

// A pulse: grows its rectangle by a fraction of its normal size and shrinks it back to 1.
class ScaleUpDownAnimation : public UITweenAnimation {
public:
    static constexpr std::string_view ContentName = "ScaleUpDownAnimation";
    void Reflect(Platform::Fields& f) override;

protected:
    Platform::Tween PlayTween() override;

private:
    float _additionalSize = 0.1f;
    TweenSettings _scaleUpSettings = TweenSettings::GetUISettings();
    TweenSettings _scaleDownSettings = TweenSettings::GetUISettings();
};

} // namespace QuickPrototyping::UI
