#pragma once

#include "platform/tween/TweenOptions.h"
#include "quickprototyping/TweenSettings.h"
#include "quickprototyping/UITweenAnimation.h"

#include <string_view>

namespace QuickPrototyping::UI {

// Turns its rectangle in world space to a Z angle.
class RotateAnimation : public UITweenAnimation {
public:
    static constexpr std::string_view ContentName = "RotateAnimation";
    void Reflect(Platform::Fields& f) override;

protected:
    Platform::Tween PlayTween() override;

private:
    float _endRotation = 180;
    Platform::RotateMode _rotateMode = Platform::RotateMode::Shortest;
    TweenSettings _tweenSettigns;
};

} // namespace QuickPrototyping::UI
