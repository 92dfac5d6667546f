#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void Time::SetTimeScale(float scale) {
    // A negative or NaN scale would run waits backwards; treat it as a pause.
    _timeScale = (std::isfinite(scale) && scale > 0) ? scale : 0.0f;
}

void Time::Reset() {
    _deltaTime = _unscaledDeltaTime = _time = _unscaledTime = 0;
    _timeScale = 1;
    _frameCount = 0;
    _targetFrameRate = -1;
}

void Time::Advance(double unscaledDelta) {
    double step = std::clamp(std::isfinite(unscaledDelta) ? unscaledDelta : 0.0, 0.0, MaxUnscaledDelta);
    _unscaledDeltaTime = step;
    _deltaTime = step * _timeScale;
    _unscaledTime += step;
    _time += _deltaTime;
    ++_frameCount;
}

} // namespace Platform
