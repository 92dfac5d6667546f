/*
 * Counter-rotates a shadow's offset every frame. Awake stores the shadow's own distance and the
 * starting rotation; Update compares the current rotation with that start and writes the turned
 * distance back.
 */
#include "quickprototyping/ShadowLocker.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"

#include <glm/trigonometric.hpp>

namespace QuickPrototyping::UI::Utils {

void ShadowLocker::Reflect(Platform::Fields& f) {
    f("_overrideEffectDistance", _overrideEffectDistance);
    f("_effectDistance", _effectDistance);
    f("_overrideTrackedObject", _overrideTrackedObject);
    f("_trackedObject", _trackedObject);
    f("_useLocalRotation", _useLocalRotation);
    f("_rotationOffset", _rotationOffset);
}

glm::quat ShadowLocker::GetRotation() const {
    const Platform::Transform* tracked = GetTransform();
    if (_overrideTrackedObject) {
        tracked = _trackedObject.Get();
    }
    // The offset is authored in degrees, while glm builds the quaternion from radians.
    glm::quat offset(glm::radians(_rotationOffset));
    if (tracked == nullptr) {
        // The authored object is gone; nothing turns, so the shadow holds still.
        return _startRotation;
    }
    glm::quat rotation = _useLocalRotation ? tracked->LocalRotation() : tracked->Rotation();
    return rotation * offset;
}

void ShadowLocker::Awake() {
    _shadow = GetComponent<Platform::Shadow>();
    if (!_shadow) {
        LogError("its object has no Shadow; there is nothing to hold.");
    } else {
        _cachedEffectDistance = _shadow->EffectDistance();
    }
    if (_overrideTrackedObject && !_trackedObject) {
        LogError("_overrideTrackedObject is set but _trackedObject is not; its own rotation is not followed "
                 "either.");
    }
    // Must come after the checks above and before the first Update, which measures every turn from
    // this value.
    _startRotation = GetRotation();
}

void ShadowLocker::Update() {
    Platform::Shadow* shadow = _shadow.Get();
    if (shadow == nullptr) {
        return;
    }
    glm::vec2 d = _overrideEffectDistance ? _effectDistance : _cachedEffectDistance;
    // Start times inverse of current undoes the turn since creation. Starting unrotated and now at
    // 90 degrees about Z, an offset of (3, -5) becomes (-5, -3), which the element's own turn
    // brings back to (3, -5).
    glm::quat relative = _startRotation * glm::inverse(GetRotation());
    glm::vec3 turned = relative * glm::vec3(d.x, d.y, 0);
    shadow->SetEffectDistance({turned.x, turned.y});
}

} // namespace QuickPrototyping::UI::Utils
