#pragma once

#include "appcore/VibroType.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Toggle.h"
#include "quickprototyping/BaseAnimationTrigger.h"

#include <string_view>

namespace QuickPrototyping::UI {

// Plays a haptic pattern when its toggle is clicked and takes the click.
class VibroToggle : public BaseAnimationTrigger, public Platform::PointerClickHandler {
public:
    static constexpr std::string_view ContentName = "VibroToggle";
    void Reflect(Platform::Fields& f) override;
    void OnPointerClick(const Platform::PointerEventData& data) override;

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::Toggle> _toggle;
    AppCore::VibroType _vibroType = AppCore::VibroType::ImpactMedium;
};

} // namespace QuickPrototyping::UI
