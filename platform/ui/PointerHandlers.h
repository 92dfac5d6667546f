#pragma once

#include "platform/ui/PointerEventData.h"

namespace Platform {

// Interfaces a component implements to hear the pointer on its object. The event
// system finds the top-most element under the pointer and hands each event to the
// nearest object at or above it that has a handler for it, calling every enabled
// handler of that object in component order.

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to the object that took the press, wherever the pointer is let go.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and a release over the same handler's object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// The pointer moved while held, to the object that took the press.
class PointerDragHandler {
public:
    virtual ~PointerDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

} // namespace Platform
