#pragma once

#include "platform/core/Ref.h"
#include "platform/tween/Easing.h"
#include "smartui/BaseElement_SUI.h"

#include <glm/vec2.hpp>
#include <string_view>

namespace Platform {
class RectTransform;
}

namespace SmartUI {

// Slides its own UI rectangle in from an offset of its rest position, and out to another.
class RectMoveElement_SUI : public BaseElement_SUI {
public:
    static constexpr std::string_view ContentName = "RectMoveElement_SUI";
    void Reflect(Platform::Fields& f) override;

protected:
    Platform::Tween ShowAnimation() override;
    Platform::Tween HideAnimation() override;
    void TakeReferences() override;

private:
    Platform::Tween MoveTo(glm::vec2 end, Platform::Ease ease);

    // From 'Start position + Show Offset' to 'Start position'.
    glm::vec2 _showOffset{0};
    // From 'Start position' to 'Start position + Hide Offset'.
    glm::vec2 _hideOffset{0};
    Platform::Ease _showEasy = Platform::Ease::Unset;
    Platform::Ease _hideEasy = Platform::Ease::Unset;
    Platform::Ref<Platform::RectTransform> _rectTransform;
    glm::vec2 _defaultPosition{0};
};

} // namespace SmartUI
