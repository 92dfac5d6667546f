#include "quickprototyping/UITweenAnimation.h"

#include "quickprototyping/TweenExtensions.h"

namespace QuickPrototyping::UI {

void UITweenAnimation::Play() {
    // Killed even when paused: a paused tween still holds the property and its handle
    // would be lost, leaving it alive for good.
    if (_tween.IsActive()) {
        _tween.Kill(false);
    }
    _tween = PlayTween();
}

void UITweenAnimation::TogglePause() {
    if (_tween.IsActive()) {
        _tween.TogglePause();
    }
}

void UITweenAnimation::Stop() {
    TweenExtensions::KillIfActiveAndPlaying(_tween, false);
}

void UITweenAnimation::Complete() {
    TweenExtensions::KillIfActiveAndPlaying(_tween, true);
}

void UITweenAnimation::OnDestroy() {
    if (_tween.IsActive()) {
        _tween.Kill(false);
    }
}

} // namespace QuickPrototyping::UI
