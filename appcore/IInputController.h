#pragma once

#include "appcore/MouseData.h"
#include "platform/core/Event.h"
#include <string_view>

namespace AppCore {

// The primary pointer's gestures. Each event hands its listeners their own copy of
// the record.
class IInputController {
public:
    static constexpr std::string_view ContentName = "IInputController";
    virtual ~IInputController() = default;
    virtual MouseData GetMouseData() const = 0;
    // Raised in the frame the pointer goes down, with the fresh gesture.
    virtual Platform::Event<MouseData>& OnMouseTouchedEvent() = 0;
    // Raised every frame the pointer is held, with the gesture as it stood before this frame's move.
    virtual Platform::Event<MouseData>& OnMouseHoldEvent() = 0;
    // Raised in the frame the pointer goes up, with the finished gesture.
    virtual Platform::Event<MouseData>& OnMouseReleasedEvent() = 0;
};

} // namespace AppCore
