#include "smartui/BaseElement_SUI.h"

#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

namespace SmartUI {

void BaseElement_SUI::Reflect(Platform::Fields& f) {
    f("_showDelay", _showDelay);
    f("_duration", _duration);
    f("_unscaledTime", _unscaledTime);
}

void BaseElement_SUI::Bind(Platform::MethodBinder<BaseElement_SUI>& bind) {
    bind("Show", &BaseElement_SUI::Show);
    bind("Hide", &BaseElement_SUI::Hide);
}

void BaseElement_SUI::Awake() {
    EnsureReferences();
}

void BaseElement_SUI::OnDestroy() {
    KillTween();
}

void BaseElement_SUI::EnsureReferences() {
    // Once only: later the property may hold a tween's value, not the authored rest value.
    if (_referencesTaken) {
        return;
    }
    _referencesTaken = true;
    TakeReferences();
}

void BaseElement_SUI::KillTween() {
    // Without completing: the replaced animation's status must not be reported.
    if (_animationTween.IsActive()) {
        _animationTween.Kill(false);
    }
}

void BaseElement_SUI::Show() {
    EnsureReferences();
    KillTween();
    Play(ShowAnimation(), ElementStatus_SUI::Shown, _showDelay);
}

void BaseElement_SUI::Hide() {
    EnsureReferences();
    KillTween();
    Play(HideAnimation(), ElementStatus_SUI::Hidden, 0);
}

void BaseElement_SUI::Play(Platform::Tween tween, ElementStatus_SUI reached, float delay) {
    if (!tween.IsActive()) {
        // Nothing to animate; a page waiting for this element must not wait forever.
        _animationTween = {};
        _status = reached;
        return;
    }
    if (delay > 0) {
        tween.SetDelay(delay);
    }
    if (_unscaledTime) {
        tween.SetUpdate(true);
    }
    tween.OnComplete([this, reached] { _status = reached; }, this);
    _animationTween = tween;
}

} // namespace SmartUI
