/*
 * Finds the button at creation and listens only while enabled, each click running OnTrigger from
 * the base.
 */
#include "quickprototyping/ButtonAnimationTrigger.h"

namespace QuickPrototyping::UI {

void ButtonAnimationTrigger::Awake() {
    _button.Fetch(*this);
}

void ButtonAnimationTrigger::OnEnable() {
    _button.Attach([this] { OnTrigger(); }, this);
}

void ButtonAnimationTrigger::OnDisable() {
    _button.Detach();
}

} // namespace QuickPrototyping::UI
