/*
 * Builds the tweens that carry a UI rectangle between its rest position and two offset positions.
 * TakeReferences records the rest position, and both animations compute their ends from that
 * record, not from where the rectangle is at the moment, so it has to run before either of them.
 */
#include "smartui/RectMoveElement_SUI.h"

#include "platform/reflect/Fields.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

#include <glm/vec3.hpp>

namespace SmartUI {

void RectMoveElement_SUI::Reflect(Platform::Fields& f) {
    BaseElement_SUI::Reflect(f);
    f("_showOffset", _showOffset);
    f("_hideOffset", _hideOffset);
    f("_showEasy", _showEasy);
    f("_hideEasy", _hideEasy);
}

void RectMoveElement_SUI::TakeReferences() {
    _rectTransform = dynamic_cast<Platform::RectTransform*>(GetTransform());
    if (!_rectTransform) {
        LogError("its object has no RectTransform; it shows and hides without moving.");
        return;
    }
    glm::vec3 p = _rectTransform->LocalPosition();
    _defaultPosition = {p.x, p.y};
}

// Without a live rectangle this returns a default-constructed tween, and ShowAnimation still
// chains From onto that.
Platform::Tween RectMoveElement_SUI::MoveTo(glm::vec2 end, Platform::Ease ease) {
    Platform::RectTransform* rect = _rectTransform.Get();
    if (rect == nullptr) {
        return {};
    }
    // z is driven to 0: a UI rectangle lies in its canvas plane.
    return Platform::Tweens::MoveLocal(rect, glm::vec3(end, 0), Duration()).SetEase(ease);
}

Platform::Tween RectMoveElement_SUI::ShowAnimation() {
    glm::vec2 start = _defaultPosition + _showOffset;
    return MoveTo(_defaultPosition, _showEasy).From(glm::vec3(start, 0));
}

Platform::Tween RectMoveElement_SUI::HideAnimation() {
    return MoveTo(_defaultPosition + _hideOffset, _hideEasy);
}

} // namespace SmartUI
