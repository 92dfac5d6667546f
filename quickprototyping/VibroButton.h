#pragma once

#include "appcore/VibroType.h"
#include "quickprototyping/BaseAnimationTrigger.h"
#include "quickprototyping/ButtonClickHook.h"
#include <string_view>

namespace QuickPrototyping::UI {

// Plays a haptic pattern on every click (when the player allows vibration).
class VibroButton : public BaseAnimationTrigger {
public:
    static constexpr std::string_view ContentName = "VibroButton";
    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();

    ButtonClickHook _button;
    AppCore::VibroType _vibroType = AppCore::VibroType::ImpactMedium;
};

} // namespace QuickPrototyping::UI
