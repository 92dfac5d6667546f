/*
 * Binds a toggle to the camera shake setting. Invert only writes the setting; UpdateToggle is
 * called from its change event, so a change made elsewhere reaches the toggle too while it is
 * subscribed.
 */
#include "game/flow/CameraShakeToggle.h"

#include "game/level/ComfortSettings.h"

namespace Game {

bool CameraShakeToggle::CurrentValue() const {
    return ComfortSettings::CameraShake();
}

void CameraShakeToggle::Invert() {
    ComfortSettings::SetCameraShake(!ComfortSettings::CameraShake());
}

void CameraShakeToggle::Subscribe() {
    ComfortSettings::OnCameraShakeChanged().Subscribe(this, &CameraShakeToggle::OnCameraShakeChanged);
}

void CameraShakeToggle::Unsubscribe() {
    ComfortSettings::OnCameraShakeChanged().Unsubscribe(this, &CameraShakeToggle::OnCameraShakeChanged);
}

void CameraShakeToggle::OnCameraShakeChanged(bool) {
    UpdateToggle();
}

} // namespace Game
