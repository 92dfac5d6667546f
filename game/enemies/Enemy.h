#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/TriggerListener.h"

namespace Platform {
class Animator;
class Collider;
class Fields;
} // namespace Platform

namespace Game {

class BaseHealth;
class EnemyControlAI;
class IHealthBarView;
class Player;
class SmartParticle;

// One pooled enemy: it punches the hero while they touch, dies, lies for a moment and
// goes back to its pool, and celebrates when the level ends.
class Enemy : public Platform::Behaviour, public Platform::TriggerListener {
public:
    // Seconds a dead body stays before it vanishes and returns to the pool.
    static constexpr double DeathTime = 3;
    // Seconds of play between two punches while the hero is touched.
    static constexpr double HitInterval = 1;
    // Height of the experience item a dead enemy leaves, whatever the ground.
    static constexpr float DropHeight = 0.5f;

    BaseHealth* Health() const { return _health.Get(); }
    // The body point skills aim at.
    Platform::Transform* Center() const { return _center.Get(); }
    // Where a beam ends.
    Platform::Transform* Head() const { return _head.Get(); }
    Game::EnemyControlAI* EnemyControlAI() const { return _enemyControlAI.Get(); }
    Platform::Transform* HealthPoint() const { return _healthPoint.Get(); }
    // Null when the level has no interface to make one.
    IHealthBarView* HealthBar() const { return _healthBarView.Get(); }
    bool IsHitting() const;

    void VictoryAnimation();

    // A punch landed: the damage asked and what the hero's health really lost.
    Platform::Event<float, float> OnHitPlayer;
    // Raised after the enemy's own death handling; Health reads dead.
    Platform::Event<> OnDied;
    // The body went back to its pool.
    Platform::Event<> OnVanished;

    void Reflect(Platform::Fields& f) override;

    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static Game::Player* HeroOf(Platform::Collider& other);
    void OnDie();
    void OnHealthChanged();
    void OnTakeDamage();
    void SpawnHealthBar();
    void SetHealthBarShown(bool shown);
    void DropExperience();
    void SetColliders(bool enabled);
    // The animator once it is created: before, it has no set and so no parameters.
    Platform::Animator* ReadyAnimator() const;
    void Hit(Game::Player& player);
    Platform::Routine MakeDamage(Platform::Ref<Game::Player> player);
    Platform::Routine DisableWithDelay();

    Platform::Ref<BaseHealth> _health;
    Platform::Ref<Platform::Transform> _center;
    Platform::Ref<Platform::Transform> _head;
    Platform::Ref<Game::EnemyControlAI> _enemyControlAI;
    Platform::Ref<Platform::Animator> _animator;
    Platform::Ref<Platform::Transform> _healthPoint;
    Platform::Ref<SmartParticle> _dieParticle;
    Platform::RoutineHandle _makeDamageRoutine;
    Platform::Ref<IHealthBarView> _healthBarView;
};

} // namespace Game
