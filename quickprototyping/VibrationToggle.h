#pragma once

#include "quickprototyping/BoundToggle.h"

#include <string_view>

namespace QuickPrototyping::UI {

// On while vibration is on; a click switches it. The vibration service keeps the
// player's choice in the preferences.
class VibrationToggle : public BoundToggle {
public:
    static constexpr std::string_view ContentName = "VibrationToggle";

protected:
    bool CurrentValue() const override;
    void Invert() override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnVibroEnabled(bool enabled);
};

} // namespace QuickPrototyping::UI
