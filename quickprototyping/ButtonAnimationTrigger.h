#pragma once

#include "quickprototyping/BaseAnimationTrigger.h"
#include "quickprototyping/ButtonClickHook.h"

#include <string_view>

namespace QuickPrototyping::UI {

// Restarts the animations of its object on every click of its button.
class ButtonAnimationTrigger : public BaseAnimationTrigger {
public:
    static constexpr std::string_view ContentName = "ButtonAnimationTrigger";

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ButtonClickHook _button;
};

} // namespace QuickPrototyping::UI
