#include "game/enemies/EnemyHitShake.h"

#include "game/level/ICameraShakes.h"
#include "game/level/ILevelState.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace Game {

bool EnemyHitShake::Request() {
    const ILevelState* level = ILevelState::Current();
    ICameraShakes* camera = level != nullptr ? level->CameraShakes() : nullptr;
    if (camera == nullptr) {
        return false;
    }
    double now = Platform::Time::TimeSinceStart();
    // The clock restarts with the host, so a time before the last shake is a new run.
    bool sameRun = _lastCamera.Get() == camera && now >= _lastTime;
    // Frame times add up with rounding; a hair short of the interval counts as the interval.
    if (sameRun && now - _lastTime < MinInterval - TimeTolerance) {
        return false;
    }
    _lastCamera = Platform::Ref<ICameraShakes>(dynamic_cast<const Platform::Object*>(camera), camera);
    _lastTime = now;
    camera->EnemyTakeDamageShake();
    return true;
}

} // namespace Game
