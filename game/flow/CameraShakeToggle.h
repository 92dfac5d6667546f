#pragma once

#include "quickprototyping/BoundToggle.h"

#include <string_view>

namespace Game {

// On while the camera rig's shakes on hits and attacks is on; a click switches it. The comfort settings keep
// the choice.
class CameraShakeToggle : public QuickPrototyping::UI::BoundToggle {
public:
    static constexpr std::string_view ContentName = "CameraShakeToggle";

protected:
    bool CurrentValue() const override;
    void Invert() override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnCameraShakeChanged(bool enabled);
};

} // namespace Game
