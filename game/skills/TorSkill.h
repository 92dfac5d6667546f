#pragma once

#include "game/skills/IDamagableSkill.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/SkillBase.h"
#include "platform/physics/LayerMask.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/tween/Sequence.h"

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace Platform {
class Collider;
class ParticleSystem;
} // namespace Platform

namespace Game {

class Enemy;
class Player;
class SeparateTrigger;

// Throws an object out along a closed loop in front of the hero and back, hitting every
// enemy it passes through; the loop turns towards the nearest enemy close by, or anywhere.
class TorSkill : public SkillBase, public IIntervalSkill, public IDamagableSkill {
public:
    static constexpr std::string_view ContentName = "TorSkill";
    static void Bind(Platform::MethodBinder<TorSkill>& bind);
    static constexpr float IntervalFloor = 0.1f;
    // The aim looks this far for an enemy, however long the loop.
    static constexpr float AimRadius = 5;
    static constexpr float ObjectTweenSeconds = 0.15f;
    // A loop that takes no time cannot be flown; shorter authored durations are a slip.
    static constexpr float MinThrowDuraction = 0.05f;
    static constexpr float DefaultThrowDuraction = 2;

    float CurrentInterval() const override { return _currentInterval; }
    float CurrentDamage() const override { return _currentDamage; }
    void ReduceInterval(float value) override;
    void IncreaseDamage(float value) override;

    // The move pivot's place on the loop at progress `p` (0 at the start, 1 at the end of
    // a throw), in the skill's local space: out on the right, back on the left.
    glm::vec3 GetPosInAmplitude(float p) const;
    bool IsThrowing() const { return _throwing; }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine Throwing();
    void ThrowStart();
    void ThrowEnd();
    void Aim();
    void TweenObjectHome();
    void OnThrowedObjectSeparateTriggerEnter(Platform::Collider& other);
    void OnThrowedObjectSeparateTriggerExit(Platform::Collider& other);
    void SetObjectCollider(bool enabled);
    Platform::Transform* Hand() const;

    float _currentInterval = 0;
    float _currentDamage = 0;
    Platform::Ref<Platform::ParticleSystem> _hitParticle;
    Platform::Ref<SeparateTrigger> _throwObject;
    Platform::Ref<Platform::Transform> _movePivot;
    Platform::Ref<Game::Player> _player;
    Platform::LayerMask _enemyMask;
    float _baseInterval = 5;
    float _baseDamage = 100;
    float _amplitude = 2;
    float _throwDistance = 10;
    float _throwDuraction = 2;
    float _throwObjectRotateSpeed = 200;
    Platform::Callbacks _onAttackStart;
    Platform::Callbacks _onAttackEnd;
    Platform::Sequence _throwObjectAnimSequence;

    bool _throwing = false;
    // Colliders of each enemy inside the object's volume: an enemy wears a body and a
    // reach, and one pass through it is one hit, not one per collider.
    struct Inside {
        Platform::Ref<Enemy> enemy;
        int colliders = 0;
    };
    std::vector<Inside> _inside;
};

} // namespace Game
