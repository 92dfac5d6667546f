/*
 * Tracks current and maximum health and reports hits, heals and resets through events, which run
 * inside the call that caused them.
 */
#include "game/player/BaseHealth.h"

#include <algorithm>

namespace Game {

void BaseHealth::Awake() {
    _currentHealth = 100;
    _maxHelth = 100;
}

void BaseHealth::TakeDamage(float value) {
    if (_currentHealth <= 0) {
        return;
    }
    _currentHealth -= value;
    OnHealthChanged.Raise();
    OnTakeDamage.Raise();
    // Read again after the events, so a listener that restores health there keeps OnDie from being
    // raised.
    if (_currentHealth <= 0) {
        OnDie.Raise();
    }
}

void BaseHealth::SetHealth(float value) {
    _currentHealth = value;
    _maxHelth = value;
    OnHealthChanged.Raise();
}

void BaseHealth::AddHealth(float value) {
    // At 90 of 100, a heal of 25 ends at 100.
    _currentHealth = std::min(_currentHealth + value, _maxHelth);
    OnAddHealth.Raise();
}

} // namespace Game
