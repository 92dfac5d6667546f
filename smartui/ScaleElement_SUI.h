#pragma once

#include "platform/tween/Easing.h"
#include "smartui/BaseElement_SUI.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace SmartUI {

// Scales its own object in from a start scale to (1, 1, 1) and out to an end scale.
// Its shown scale is always (1, 1, 1), so it has nothing to record.
class ScaleElement_SUI : public BaseElement_SUI {
public:
    static constexpr std::string_view ContentName = "ScaleElement_SUI";
    void Reflect(Platform::Fields& f) override;

protected:
    Platform::Tween ShowAnimation() override;
    Platform::Tween HideAnimation() override;

private:
    Platform::Ease _showEase = Platform::Ease::Unset;
    Platform::Ease _hideEase = Platform::Ease::Unset;
    glm::vec3 _showStartScale{1, 1, 1};
    glm::vec3 _hideEndScale{0, 0, 0};
};

} // namespace SmartUI
