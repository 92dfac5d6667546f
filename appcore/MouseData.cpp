/*
 * Builds gesture records as values: a default record marks the start time, and each held frame
 * derives the next record from the last, adding up movement. Start times are stored, while
 * position and durations are worked out from live input and clocks on request.
 */
#include "appcore/MouseData.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"

#include <glm/geometric.hpp>

namespace AppCore {

using Platform::Time;

MouseData::MouseData(float touchTime, float touchTimeUnscaled)
    : _touchTimeScaled(touchTime), _touchTimeUnscaled(touchTimeUnscaled) {}

MouseData MouseData::GetDefaultFromUpdate() {
    return GetDefault(static_cast<float>(Time::TimeSinceStart()), static_cast<float>(Time::UnscaledTime()));
}

MouseData MouseData::GetDefault(float touchTime, float touchTimeUnscaled) {
    return MouseData(touchTime, touchTimeUnscaled);
}

MouseData::MouseData(const MouseData& mouseData, glm::vec2 mousePos) : MouseData(mouseData) {
    // The first held frame has no previous position; a zero delta keeps the drag from jumping.
    glm::vec2 frameDelta =
        mouseData._previousFramePosition ? mousePos - *mouseData._previousFramePosition : glm::vec2(0);
    _isTouching = true;
    _frameDragDelta = frameDelta;
    _summaryDragDelta = frameDelta + mouseData._summaryDragDelta;
    // Distance sums path length, delta sums vectors: 3 right then 3 back gives distance 6, delta
    // 0.
    _summaryDragDistance = glm::length(frameDelta) + mouseData._summaryDragDistance;
    _previousFramePosition = mousePos;
}

glm::vec2 MouseData::Position() const {
    return Platform::Input::PointerPosition();
}

float MouseData::TouchDurationScaled() const {
    return static_cast<float>(Time::TimeSinceStart()) - _touchTimeScaled;
}

float MouseData::TouchDurationUnscaled() const {
    return static_cast<float>(Time::UnscaledTime()) - _touchTimeUnscaled;
}

} // namespace AppCore
