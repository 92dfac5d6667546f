#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/TriggerListener.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <string_view>

namespace Platform {
class Collider;
class Fields;
class Transform;
} // namespace Platform

namespace Game {

// Experience a killed enemy leaves. It spins where it lies; the hero's touch grants its
// experience at once and it flies into the hero, then goes back to its pool.
class ExperiencesItem : public Platform::Behaviour, public Platform::TriggerListener {
public:
    static constexpr std::string_view ContentName = "ExperiencesItem";
    // How long the flight into the hero takes, and how far above the hero's feet it ends.
    static constexpr float FlightSeconds = 0.1f;
    static constexpr float FlightHeight = 1.0f;
    static constexpr float SpinSeconds = 1.0f;

    int32_t ExperiencesValue() const { return _experiencesValue; }
    // Lying on the ground and ready to be collected.
    bool IsCollectable() const;

    void Reflect(Platform::Fields& f) override;
    void OnTriggerEnter(Platform::Collider& other) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Return();

    int32_t _experiencesValue = 1;
    Platform::Ref<Platform::Transform> _model;
    Platform::Tween _moveTween;
    Platform::Tween _rotateTween;
    Platform::Ref<Platform::Collider> _collider;
};

} // namespace Game
