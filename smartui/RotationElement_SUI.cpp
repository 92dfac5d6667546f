#include "smartui/RotationElement_SUI.h"

#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/reflect/Fields.h"
#include "platform/tween/Tweens.h"

#include <glm/vec3.hpp>

namespace SmartUI {

void RotationElement_SUI::Reflect(Platform::Fields& f) {
    BaseElement_SUI::Reflect(f);
    f("_showRotateZOffset", _showRotateZOffset);
    f("_hideRotateZOffset", _hideRotateZOffset);
    f("_showEasy", _showEasy);
    f("_hideEase", _hideEase);
    f("_rotateMode", _rotateMode);
}

void RotationElement_SUI::TakeReferences() {
    _startZRotation = GetTransform()->LocalEulerAngles().z;
}

Platform::Tween RotationElement_SUI::RotateTo(float z, Platform::Ease ease) {
    // X and Y are driven to 0: an interface element only turns in its own plane.
    return Platform::Tweens::RotateLocal(GetTransform(), glm::vec3(0, 0, z), Duration(), _rotateMode)
        .SetEase(ease);
}

Platform::Tween RotationElement_SUI::ShowAnimation() {
    glm::vec3 start(0, 0, _startZRotation + _showRotateZOffset);
    Platform::Tween tween = RotateTo(_startZRotation, _showEasy);
    // The full-angle tween runs on Euler angles, the shortest-path one on orientations.
    if (_rotateMode == Platform::RotateMode::FullAngle) {
        return tween.From(start);
    }
    return tween.From(Platform::Rotation::Euler(start));
}

Platform::Tween RotationElement_SUI::HideAnimation() {
    return RotateTo(_startZRotation + _hideRotateZOffset, _hideEase);
}

} // namespace SmartUI
