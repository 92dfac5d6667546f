#pragma once

#include "quickprototyping/BoundToggle.h"

#include <string_view>

namespace Game {

// On while the red flash at the screen's edges when the hero is hurt is on; a click switches it. The comfort
// settings keep the choice.
class DamageFlashToggle : public QuickPrototyping::UI::BoundToggle {
public:
    static constexpr std::string_view ContentName = "DamageFlashToggle";

protected:
    bool CurrentValue() const override;
    void Invert() override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnDamageFlashChanged(bool enabled);
};

} // namespace Game
