#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/RectTransform.h"
#include "quickprototyping/ButtonClickHook.h"
#include "quickprototyping/UITweenAnimation.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace QuickPrototyping::UI {

// A gear button that opens and closes a small panel: the background grows or shrinks
// while its entries restore or collapse one after another. The panel starts closed.
//
// Every rectangle the close collapses gets its authored size back on the next open, at
// the time of the direct child it lies in (the background's own at once), so a panel
// laid out with fixed sizes survives being closed at creation.
class SimpleSettingsButton : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "SimpleSettingsButton";
    void Reflect(Platform::Fields& f) override;

    bool IsShown() const { return _isShown; }
    void ShowAnimation(bool immediate);
    void HideAnimation(bool immediate);
    const Platform::Sequence& CascadeSequence() const { return _cascadeSequence; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using Clip = std::shared_ptr<Platform::AudioClip>;
    using SizeRecord = std::pair<Platform::Ref<Platform::RectTransform>, glm::vec2>;

    void OnClick();
    void RecordSizes();
    void Record(Platform::RectTransform* rect);
    const glm::vec2* RecordedSize(const Platform::RectTransform* rect) const;
    // The background and its active rectangles at any depth, depth-first.
    std::vector<Platform::RectTransform*> ActiveRectangles() const;
    void RestoreSubtree(Platform::RectTransform* rect, float time);
    Platform::Sequence NewSequence();

    ButtonClickHook _button;
    bool _isShown = false;
    Clip _openClip;
    float _openVolume = 1;
    float _openPitch = 1;
    Clip _closeClip;
    float _closeVolume = 1;
    float _closePitch = 1;
    Platform::Ref<UITweenAnimation> _gearClickAnimation;
    Platform::Ref<UITweenAnimation> _gearOpenAnimation;
    Platform::Ref<UITweenAnimation> _gearCloseAnimation;
    Platform::Ref<Platform::RectTransform> _backgroundRt;
    float _backgroundScaleUpDuration = 0.25f;
    Platform::Ease _backgroundScaleUpEase = Platform::Ease::OutCirc;
    float _backgroundScaleDownDuration = 0.25f;
    Platform::Ease _backgroundScaleDownEase = Platform::Ease::OutCirc;
    float _elementScaleDownDuration = 0.1f;
    Platform::Ease _elementScaleDownEase = Platform::Ease::OutCirc;
    float _elementScaleUpDuration = 0.1f;
    Platform::Ease _elementScaleUpEase = Platform::Ease::OutCirc;
    float _cascadeScaleUpDelay = 0.1f;
    float _cascadeScaleDownDelay = 0.1f;
    // Authored size of every rectangle of the panel, taken before anything collapsed it.
    std::vector<SizeRecord> _startSizeDeltas;
    Platform::Sequence _cascadeSequence;
};

} // namespace QuickPrototyping::UI
