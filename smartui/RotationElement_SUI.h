#pragma once

#include "platform/tween/Easing.h"
#include "platform/tween/TweenOptions.h"
#include "smartui/BaseElement_SUI.h"
#include <string_view>

namespace SmartUI {

// Turns its own object about Z, in from an angle off its rest angle and out to another.
class RotationElement_SUI : public BaseElement_SUI {
public:
    static constexpr std::string_view ContentName = "RotationElement_SUI";
    void Reflect(Platform::Fields& f) override;

protected:
    Platform::Tween ShowAnimation() override;
    Platform::Tween HideAnimation() override;
    void TakeReferences() override;

private:
    Platform::Tween RotateTo(float z, Platform::Ease ease);

    // From 'Start Z rotation + Show Z Offset' to 'Start Z Rotation'.
    float _showRotateZOffset = 0;
    // Added to the start Z rotation: where the hide ends.
    float _hideRotateZOffset = 0;
    Platform::Ease _showEasy = Platform::Ease::Unset;
    Platform::Ease _hideEase = Platform::Ease::Unset;
    Platform::RotateMode _rotateMode = Platform::RotateMode::FullAngle;
    float _startZRotation = 0;
};

} // namespace SmartUI
