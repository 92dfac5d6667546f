#pragma once

#include "platform/core/Ref.h"
#include "platform/tween/Easing.h"
#include "smartui/BaseElement_SUI.h"
#include <string_view>

namespace Platform {
class CanvasGroup;
}

namespace SmartUI {

// Fades the canvas group of its own object, and with it the whole subtree below.
class FadeElement_SUI : public BaseElement_SUI {
public:
    static constexpr std::string_view ContentName = "FadeElement_SUI";
    void Reflect(Platform::Fields& f) override;

protected:
    Platform::Tween ShowAnimation() override;
    Platform::Tween HideAnimation() override;
    void TakeReferences() override;

private:
    Platform::Ease _easy = Platform::Ease::Unset;
    Platform::Ref<Platform::CanvasGroup> _canvasGroup;
};

} // namespace SmartUI
