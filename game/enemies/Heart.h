#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/TriggerListener.h"
#include "platform/tween/Tween.h"
#include <string_view>

namespace Platform {
class Collider;
class Fields;
} // namespace Platform

namespace Game {

class Player;

// A heart placed near the hero. It pops up and turns slowly; the hero's touch sends it
// flying into the hero, which is healed when it arrives, and it goes back to its pool.
class Heart : public Platform::Behaviour, public Platform::TriggerListener {
public:
    static constexpr std::string_view ContentName = "Heart";
    static constexpr float PopSeconds = 0.25f;
    static constexpr float FlightSeconds = 0.1f;
    // Degrees per second of play about its own up axis.
    static constexpr float TurnSpeed = 50.0f;

    float HealthValue() const { return _health; }
    bool IsCollectable() const;

    void Reflect(Platform::Fields& f) override;
    void OnTriggerEnter(Platform::Collider& other) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Arrive(Platform::Ref<Player> player);

    float _health = 40;
    Platform::Ref<Platform::Collider> _collider;
    Platform::Tween _scaleTween;
    Platform::Tween _moveTween;
};

} // namespace Game
