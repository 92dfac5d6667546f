/*
 * Binds a toggle to the damage flash setting, which stays the single source of the value. The
 * change callback ignores its argument and calls UpdateToggle, so clicks and changes made
 * elsewhere take the same path.
 */
#include "game/flow/DamageFlashToggle.h"

#include "game/level/ComfortSettings.h"

namespace Game {

bool DamageFlashToggle::CurrentValue() const {
    return ComfortSettings::DamageFlash();
}

void DamageFlashToggle::Invert() {
    ComfortSettings::SetDamageFlash(!ComfortSettings::DamageFlash());
}

void DamageFlashToggle::Subscribe() {
    ComfortSettings::OnDamageFlashChanged().Subscribe(this, &DamageFlashToggle::OnDamageFlashChanged);
}

void DamageFlashToggle::Unsubscribe() {
    ComfortSettings::OnDamageFlashChanged().Unsubscribe(this, &DamageFlashToggle::OnDamageFlashChanged);
}

void DamageFlashToggle::OnDamageFlashChanged(bool) {
    UpdateToggle();
}

} // namespace Game
