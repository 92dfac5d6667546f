#pragma once

#include <glm/vec2.hpp>
#include <optional>

namespace AppCore {

// Read side of a pointer gesture. Position and the durations are read from the
// host at the moment of the call, so a kept record still tells where and how long.
class IMouseData {
public:
    virtual ~IMouseData() = default;
    virtual bool IsTouching() const = 0;
    virtual float TouchTimeScaled() const = 0;
    virtual float TouchTimeUnscaled() const = 0;
    virtual float SummaryDragDistance() const = 0;
    virtual glm::vec2 SummaryDragDelta() const = 0;
    virtual glm::vec2 FrameDragDelta() const = 0;
    virtual glm::vec2 Position() const = 0;
    virtual std::optional<glm::vec2> PrevMousePos() const = 0;
    virtual float TouchDurationScaled() const = 0;
    virtual float TouchDurationUnscaled() const = 0;
};

} // namespace AppCore
