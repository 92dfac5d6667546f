/*
 * Exposes the four playback operations by name and caches the rectangle that derived animations
 * work on.
 */
#include "quickprototyping/UIAnimation.h"

#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

namespace QuickPrototyping::UI {

void UIAnimation::Reflect(Platform::Fields&) {}

void UIAnimation::Bind(Platform::MethodBinder<UIAnimation>& bind) {
    bind("Play", &UIAnimation::Play);
    bind("TogglePause", &UIAnimation::TogglePause);
    bind("Stop", &UIAnimation::Stop);
    bind("Complete", &UIAnimation::Complete);
}

void UIAnimation::Awake() {
    // On an object with a plain transform the cast gives null; the reference then stays empty, so
    // derived classes must expect a null TargetRectTransform.
    auto* rect = dynamic_cast<Platform::RectTransform*>(GetTransform());
    if (rect == nullptr) {
        LogError("its object has no RectTransform; it has nothing to animate.");
        return;
    }
    _targetRectTransform = rect;
}

} // namespace QuickPrototyping::UI
