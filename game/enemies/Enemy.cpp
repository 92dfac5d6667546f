#include "game/enemies/Enemy.h"

#include "game/enemies/EnemyAnimation.h"
#include "game/enemies/EnemyControlAI.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/IEnemiesLevel.h"
#include "game/level/ILevelState.h"
#include "game/player/BaseHealth.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Fields.h"
#include "platform/routines/Wait.h"

namespace Game {

void Enemy::Reflect(Platform::Fields& f) {
    f("Center", _center);
    f("Head", _head);
    f("_enemyControlAI", _enemyControlAI);
    f("_animator", _animator);
    f("_healthPoint", _healthPoint);
}

void Enemy::Awake() {
    for (Platform::Collider* collider : GetSceneObject()->GetComponents<Platform::Collider>()) {
        _colliders.emplace_back(collider);
    }
    if (_colliders.empty()) {
        LogError("its object has no collider; the hero can neither touch nor be punched by it.");
    }
    IEnemiesLevel* level = IEnemiesLevel::Current();
    Game::EnemyControlAI* ai = _enemyControlAI.Get();
    if (ai == nullptr) {
        LogError("_enemyControlAI is not set; the enemy stands still.");
    } else if (level != nullptr && level->Player() != nullptr) {
        ai->MoveTarget = level->Player()->GetTransform();
    }
    _health = GetComponent<BaseHealth>();
    if (!_health) {
        // Skills need something to hurt; give it one, as the type demands.
        LogWarning("its object has no BaseHealth; adding one.");
        _health = GetSceneObject()->AddComponent<BaseHealth>();
    }
    _health->OnDie.Subscribe(this, &Enemy::OnDie);
}

void Enemy::OnEnable() {
    SetColliders(true);
    if (Platform::Animator* animator = ReadyAnimator()) {
        animator->SetBool(EnemyAnimation::Die, false);
    }
}

bool Enemy::IsHitting() const {
    return Platform::SceneHost::Get().Routines().IsRunning(_makeDamageRoutine);
}

void Enemy::VictoryAnimation() {
    if (Platform::Animator* animator = ReadyAnimator()) {
        animator->SetFloat(EnemyAnimation::VictoryAnim, EnemyAnimation::DrawVariant());
        animator->SetTrigger(EnemyAnimation::Victory);
    }
}

Game::Player* Enemy::HeroOf(Platform::Collider& other) {
    if (other.IsTrigger()) {
        return nullptr;
    }
    return other.GetSceneObject()->GetComponent<Game::Player>();
}

void Enemy::OnTriggerEnter(Platform::Collider& other) {
    Game::Player* hero = HeroOf(other);
    if (hero == nullptr) {
        return;
    }
    StopRoutine(_makeDamageRoutine);
    _makeDamageRoutine = StartRoutine(MakeDamage(Platform::Ref<Game::Player>(hero)));
}

void Enemy::OnTriggerExit(Platform::Collider& other) {
    if (HeroOf(other) == nullptr) {
        return;
    }
    StopRoutine(_makeDamageRoutine);
}

Platform::Routine Enemy::MakeDamage(Platform::Ref<Game::Player> player) {
    while (true) {
        Game::Player* hero = player.Get();
        PlayerHealth* health = hero != nullptr ? hero->Health() : nullptr;
        if (health == nullptr || health->CurrentHealth() <= 0) {
            co_return;
        }
        const ILevelState* level = ILevelState::Current();
        if (level != nullptr && level->CurrentLevelState() == ELevelState::Gameplay) {
            Hit(*hero);
            co_await Platform::Wait::Seconds(HitInterval);
        } else {
            co_await Platform::Wait::Frame();
        }
    }
}

void Enemy::Hit(Game::Player& player) {
    IEnemiesLevel* level = IEnemiesLevel::Current();
    Game::EnemyData* data = level != nullptr ? level->EnemyData() : nullptr;
    if (data == nullptr) {
        LogError("the level has no EnemyData; the enemy's punch does no damage.");
        return;
    }
    if (Platform::Animator* animator = ReadyAnimator()) {
        animator->SetFloat(EnemyAnimation::PunchAnim, EnemyAnimation::DrawVariant());
        animator->SetTrigger(EnemyAnimation::Punch);
    }
    PlayerHealth* health = player.Health();
    float asked = data->EnemyOne().Damage;
    float before = health->CurrentHealth();
    health->TakeDamage(asked);
    OnHitPlayer.Raise(asked, before - health->CurrentHealth());
}

void Enemy::OnDie() {
    // Switching the colliders off ends the contact with the hero, and with it the punches.
    SetColliders(false);
    if (Platform::Animator* animator = ReadyAnimator()) {
        animator->SetFloat(EnemyAnimation::DeathAnim, EnemyAnimation::DrawVariant());
        animator->SetBool(EnemyAnimation::Die, true);
    }
    if (Game::EnemyControlAI* ai = _enemyControlAI.Get()) {
        ai->Stop();
    }
    StartRoutine(DisableWithDelay());
    StopRoutine(_makeDamageRoutine);
    OnDied.Raise();
}

Platform::Routine Enemy::DisableWithDelay() {
    co_await Platform::Wait::Seconds(DeathTime);
    GetSceneObject()->SetActive(false);
    OnVanished.Raise();
}

Platform::Animator* Enemy::ReadyAnimator() const {
    Platform::Animator* animator = _animator.Get();
    return animator != nullptr && animator->IsAwoken() ? animator : nullptr;
}

void Enemy::SetColliders(bool enabled) {
    for (auto& collider : _colliders) {
        if (Platform::Collider* c = collider.Get()) {
            c->SetEnabled(enabled);
        }
    }
}

} // namespace Game
