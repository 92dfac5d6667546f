#pragma once

#include "game/skills/IDamagableSkill.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/SkillBase.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/routines/Routine.h"
#include "platform/tween/Tween.h"

#include <string_view>
#include <vector>

namespace Platform {
class Collider;
class ParticleSystem;
} // namespace Platform

namespace Game {

class SeparateTrigger;

// Parts that circle the hero for a while, hitting every enemy they sweep through, then
// shrink away for an interval and come back, whether or not enemies are near.
class RotatePartsAroundSkill : public SkillBase, public IDamagableSkill, public IIntervalSkill {
public:
    static constexpr std::string_view ContentName = "RotatePartsAroundSkill";
    static void Bind(Platform::MethodBinder<RotatePartsAroundSkill>& bind);
    static constexpr float DefaultRotateSpeed = 200;
    static constexpr float DefaultDamage = 100;
    static constexpr float DefaultInterval = 3;
    static constexpr float DefaultDuration = 2.5f;
    // The parts need time to shrink away and grow back; a shorter wait would cut that.
    static constexpr float MinInterval = 0.2f;
    static constexpr float ScaleDuration = 0.2f;

    float CurrentDamage() const override { return _currentDamage; }
    float CurrentInterval() const override { return _currentInterval; }
    float CurrentDuraction() const { return _currentDuraction; }

    void IncreaseDamage(float value) override { _currentDamage += value; }
    void ReduceInterval(float value) override;
    void IncreaseDuraction(float value) { _currentDuraction += value; }
    void UnlockNewPart();

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void SepareteTriggerEnter(Platform::Collider& other);
    Platform::Routine RotateWithInterval();
    void Show();
    void Hide();

    float _currentDamage = DefaultDamage;
    float _currentInterval = DefaultInterval;
    float _currentDuraction = DefaultDuration;
    std::vector<Platform::Ref<SeparateTrigger>> _triggers;
    std::vector<Platform::Ref<Platform::SceneObject>> _parts;
    Platform::Ref<Platform::Transform> _partsRotatePivot;
    Platform::Ref<Platform::ParticleSystem> _particle;
    float _rotateSpeed = DefaultRotateSpeed;
    float _baseDamage = DefaultDamage;
    float _baseInterval = DefaultInterval;
    float _baseDuration = DefaultDuration;
    Platform::Tween _scaleTween;
};

} // namespace Game
