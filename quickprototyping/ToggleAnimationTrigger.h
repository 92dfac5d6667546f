#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Toggle.h"
#include "quickprototyping/BaseAnimationTrigger.h"

#include <string_view>

namespace QuickPrototyping::UI {

// Restarts the animations of its object when its toggle is clicked and takes the click.
class ToggleAnimationTrigger : public BaseAnimationTrigger, public Platform::PointerClickHandler {
public:
    static constexpr std::string_view ContentName = "ToggleAnimationTrigger";
    void OnPointerClick(const Platform::PointerEventData& data) override;

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::Toggle> _toggle;
};

} // namespace QuickPrototyping::UI
