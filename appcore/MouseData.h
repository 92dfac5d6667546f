#pragma once

#include "appcore/MouseDataInterface.h"

#include <glm/vec2.hpp>
#include <optional>

namespace AppCore {

// One gesture of the primary pointer as a value: copies are independent, so a
// listener may keep the one it was given.
class MouseData final : public IMouseData {
public:
    // A fresh record starting now (scaled and unscaled clocks).
    static MouseData GetDefaultFromUpdate();
    static MouseData GetDefault(float touchTime, float touchTimeUnscaled);

    // The record that follows `mouseData` once the pointer is held at `mousePos`.
    MouseData(const MouseData& mouseData, glm::vec2 mousePos);
    MouseData(const MouseData&) = default;
    MouseData& operator=(const MouseData&) = default;

    bool IsTouching() const override { return _isTouching; }
    float TouchTimeScaled() const override { return _touchTimeScaled; }
    float TouchTimeUnscaled() const override { return _touchTimeUnscaled; }
    float SummaryDragDistance() const override { return _summaryDragDistance; }
    glm::vec2 SummaryDragDelta() const override { return _summaryDragDelta; }
    glm::vec2 FrameDragDelta() const override { return _frameDragDelta; }
    glm::vec2 Position() const override;
    std::optional<glm::vec2> PrevMousePos() const override { return _previousFramePosition; }
    float TouchDurationScaled() const override;
    float TouchDurationUnscaled() const override;

private:
    MouseData(float touchTime, float touchTimeUnscaled);

    bool _isTouching = false;
    float _touchTimeScaled = 0;
    float _touchTimeUnscaled = 0;
    std::optional<glm::vec2> _previousFramePosition;
    float _summaryDragDistance = 0;
    glm::vec2 _summaryDragDelta{0};
    glm::vec2 _frameDragDelta{0};
};

} // namespace AppCore
