#pragma once

#include "platform/tween/Tween.h"
#include "quickprototyping/UIAnimation.h"

#include <string_view>

namespace QuickPrototyping::UI {

// An animation that is one tween. It keeps only the tween of its last Play; a new Play
// first ends the one before, so two tweens never fight over the rectangle.
class UITweenAnimation : public UIAnimation {
public:
    static constexpr std::string_view ContentName = "UITweenAnimation";

    void Play() override;
    void TogglePause() override;
    void Stop() override;
    void Complete() override;

    const Platform::Tween& CurrentTween() const { return _tween; }

protected:
    // A new tween from the rectangle's current pose; an empty one when there is no rectangle.
    virtual Platform::Tween PlayTween() = 0;
    void OnDestroy() override;

private:
    Platform::Tween _tween;
};

} // namespace QuickPrototyping::UI
