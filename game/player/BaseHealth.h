#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include <string_view>

namespace Game {

// Health shared by the hero and the enemies. It dies once: the hit that brings it to
// zero or below raises OnDie, and later hits are ignored until SetHealth revives it.
class BaseHealth : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "BaseHealth";
    // Raised by every hit on a living health and by SetHealth; listeners read CurrentHealth and Ratio.
    Platform::Event<> OnHealthChanged;
    // Raised once, after OnTakeDamage, by the hit that leaves no health; IsDead reads true.
    Platform::Event<> OnDie;
    // Raised by every hit on a living health, after OnHealthChanged.
    Platform::Event<> OnTakeDamage;
    // Raised by AddHealth after the heal, capped at MaxHealth; listeners read CurrentHealth.
    Platform::Event<> OnAddHealth;

    float CurrentHealth() const { return _currentHealth; }
    float MaxHealth() const { return _maxHelth; }
    float Ratio() const { return _currentHealth / _maxHelth; }
    bool IsDead() const { return _currentHealth <= 0; }

    virtual void TakeDamage(float value);
    // Sets both the current and the maximum health.
    void SetHealth(float value);
    // Heals up to the maximum; it raises OnAddHealth only, never OnHealthChanged.
    void AddHealth(float value);

protected:
    void Awake() override;

private:
    float _currentHealth = 100;
    float _maxHelth = 100;
};

} // namespace Game
