/*
 * Supplies the base element with its two tweens, both on the alpha of a canvas group that
 * TakeReferences finds or adds. The base class starts, delays and replaces them.
 */
#include "smartui/FadeElement_SUI.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

namespace SmartUI {

namespace {
constexpr float ShownAlpha = 1;
constexpr float HiddenAlpha = 0;
} // namespace

void FadeElement_SUI::Reflect(Platform::Fields& f) {
    BaseElement_SUI::Reflect(f);
    f("_easy", _easy);
}

void FadeElement_SUI::TakeReferences() {
    _canvasGroup = GetComponent<Platform::CanvasGroup>();
    if (!_canvasGroup) {
        // The fade has nothing to work on without a group; give it one, as the type demands.
        LogWarning("its object has no CanvasGroup; adding one.");
        _canvasGroup = GetSceneObject()->AddComponent<Platform::CanvasGroup>();
    }
}

Platform::Tween FadeElement_SUI::ShowAnimation() {
    Platform::CanvasGroup* group = _canvasGroup.Get();
    if (group == nullptr) {
        return {};
    }
    // Starts from 0 whatever the current alpha is, unlike hiding.
    return Platform::UiTweens::Fade(group, ShownAlpha, Duration()).SetEase(_easy).From(HiddenAlpha);
}

Platform::Tween FadeElement_SUI::HideAnimation() {
    Platform::CanvasGroup* group = _canvasGroup.Get();
    // An empty tween makes the base element report Hidden at once, so a page does not wait for it.
    if (group == nullptr) {
        return {};
    }
    // Has no From, so it starts at the current alpha: hiding at 0.4 fades 0.4 to 0, still over the
    // full duration.
    return Platform::UiTweens::Fade(group, HiddenAlpha, Duration()).SetEase(_easy);
}

} // namespace SmartUI
