#include "appcore/InputController.h"

#include "platform/input/Input.h"

namespace AppCore {

using Platform::Input;

void InputController::Setup() {
    // Gestures follow one pointer only; a second finger must not restart or bend them.
    Input::SetMultiTouchEnabled(false);
    _mouseData = MouseData::GetDefaultFromUpdate();
}

void InputController::Update() {
    if (Input::GetPointerDown()) {
        _mouseData = MouseData::GetDefaultFromUpdate();
        _onMouseTouchedEvent.Raise(_mouseData);
    }
    if (Input::GetPointer()) {
        // Listeners see the gesture as it stood before this frame's movement.
        _onMouseHoldEvent.Raise(_mouseData);
        _mouseData = MouseData(_mouseData, Input::PointerPosition());
    }
    if (Input::GetPointerUp()) {
        _onMouseReleasedEvent.Raise(_mouseData);
        _mouseData = MouseData::GetDefaultFromUpdate();
    }
}

} // namespace AppCore
