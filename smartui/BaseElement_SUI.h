#pragma once

#include "platform/core/Behaviour.h"
#include "platform/reflect/MethodBinder.h"
#include "platform/tween/Tween.h"
#include "smartui/ElementStatus_SUI.h"
#include <string_view>

namespace SmartUI {

// A part of a page that knows one show and one hide animation, each a single tween of
// one property of its own object. It does nothing by itself: a page calls Show or
// Hide on all its elements and waits for the matching Status.
//
// An element may be driven before its object was ever active (a page collects the
// inactive ones too), so it takes its references and rest values on first use:
// whichever comes first of its creation, Show and Hide.
class BaseElement_SUI : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "BaseElement_SUI";
    static void Bind(Platform::MethodBinder<BaseElement_SUI>& bind);
    ~BaseElement_SUI() override = default;

    void Show();
    void Hide();

    ElementStatus_SUI Status() const { return _status; }
    float ShowDelay() const { return _showDelay; }
    float Duration() const { return _duration; }

    void Reflect(Platform::Fields& f) override;

protected:
    // A new tween, not yet configured; an empty one when there is nothing to animate,
    // which the element then treats as done at once.
    virtual Platform::Tween ShowAnimation() { return {}; }
    virtual Platform::Tween HideAnimation() { return {}; }
    // Fetches references and records rest values; runs once, on first use.
    virtual void TakeReferences() {}

    void Awake() override;
    void OnDestroy() override;

    bool UnscaledTime() const { return _unscaledTime; }

private:
    void EnsureReferences();
    void KillTween();
    void Play(Platform::Tween tween, ElementStatus_SUI reached, float delay);

    ElementStatus_SUI _status = ElementStatus_SUI::Shown;
    float _showDelay = 0;
    float _duration = 0.5f;
    bool _unscaledTime = true;
    Platform::Tween _animationTween;
    bool _referencesTaken = false;
};

} // namespace SmartUI
