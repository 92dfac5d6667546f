#pragma once

#include "appcore/AppService.h"
#include "appcore/IInputController.h"
#include <string_view>

namespace AppCore {

// Follows the primary pointer once per frame: down starts a fresh gesture, every
// held frame adds the pointer's movement, up reports the gesture and starts over.
class InputController final : public AppService<InputController, IInputController>, public IInputController {
public:
    static constexpr std::string_view ContentName = "InputController";
    static constexpr const char* ServiceName = "InputController";
    static constexpr bool DeactivateDuplicate = true;

    MouseData GetMouseData() const override { return _mouseData; }
    Platform::Event<MouseData>& OnMouseTouchedEvent() override { return _onMouseTouchedEvent; }
    Platform::Event<MouseData>& OnMouseHoldEvent() override { return _onMouseHoldEvent; }
    Platform::Event<MouseData>& OnMouseReleasedEvent() override { return _onMouseReleasedEvent; }

protected:
    void Setup() override;
    void Update() override;

private:
    MouseData _mouseData = MouseData::GetDefault(0, 0);
    Platform::Event<MouseData> _onMouseTouchedEvent;
    Platform::Event<MouseData> _onMouseHoldEvent;
    Platform::Event<MouseData> _onMouseReleasedEvent;
};

} // namespace AppCore
