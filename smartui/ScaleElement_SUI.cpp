/*
 * Builds the tweens that scale an object in and out. A show names both its ends, a hide only its
 * end. With the default _showStartScale of (1, 1, 1) a show starts and ends at the same scale.
 */
#include "smartui/ScaleElement_SUI.h"

#include "platform/core/Transform.h"
#include "platform/reflect/Fields.h"
#include "platform/tween/Tweens.h"

namespace SmartUI {

namespace {
constexpr glm::vec3 ShownScale{1, 1, 1};
} // namespace

void ScaleElement_SUI::Reflect(Platform::Fields& f) {
    BaseElement_SUI::Reflect(f);
    f("_showEase", _showEase);
    f("_hideEase", _hideEase);
    f("_showStartScale", _showStartScale);
    f("_hideEndScale", _hideEndScale);
}

Platform::Tween ScaleElement_SUI::ShowAnimation() {
    return Platform::Tweens::Scale(GetTransform(), ShownScale, Duration())
        .SetEase(_showEase)
        .From(_showStartScale);
}

Platform::Tween ScaleElement_SUI::HideAnimation() {
    return Platform::Tweens::Scale(GetTransform(), _hideEndScale, Duration()).SetEase(_hideEase);
}

} // namespace SmartUI
