#pragma once

#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenOptions.h"

namespace Platform {
class Fields;
}

namespace QuickPrototyping::UI {

// Authored parameters of one tween, held by the component that animates. The duration
// is read by whoever builds the tween; everything else is applied to a built tween
// (TweenSettingsExtensions::Apply).
class TweenSettings {
public:
    // The library's defaults for interface tweens: short and on unscaled time, so they
    // keep moving while the game is paused.
    static TweenSettings GetUISettings();

    float Duration() const { return _duration; }
    void SetDuration(float duration) { _duration = duration; }
    bool UseCurve() const { return _useCurve; }
    void SetUseCurve(bool useCurve) { _useCurve = useCurve; }
    Platform::Ease Ease() const { return _ease; }
    void SetEase(Platform::Ease ease) { _ease = ease; }
    const Platform::AnimationCurve& AnimationCurve() const { return _animationCurve; }
    void SetAnimationCurve(Platform::AnimationCurve curve) { _animationCurve = std::move(curve); }
    int Loops() const { return _loops; }
    void SetLoops(int loops) { _loops = loops; }
    Platform::LoopType LoopType() const { return _loopType; }
    void SetLoopType(Platform::LoopType loopType) { _loopType = loopType; }
    Platform::UpdateType UpdateType() const { return _updateType; }
    void SetUpdateType(Platform::UpdateType updateType) { _updateType = updateType; }
    bool IsIndependentUpdate() const { return _isIndependantUpdate; }
    void SetIsIndependentUpdate(bool independent) { _isIndependantUpdate = independent; }

    bool HasLoops() const { return _loops > 0; }

    void Reflect(Platform::Fields& f);

private:
    float _duration = 1;
    bool _useCurve = false;
    Platform::Ease _ease = Platform::Ease::OutQuad;
    Platform::AnimationCurve _animationCurve;
    int _loops = 0;
    Platform::LoopType _loopType = Platform::LoopType::Yoyo;
    Platform::UpdateType _updateType = Platform::UpdateType::Normal;
    bool _isIndependantUpdate = true;
};

} // namespace QuickPrototyping::UI
