/*
 * Runs one enemy from spawn through fighting and death to its return to the pool. Awake wires it
 * to the hero and to its health component, whose events then drive the health bar, the hit shake
 * and the death. Trigger contact with the hero starts a routine that punches for as long as the
 * touch lasts, and leaving or dying stops it. Death switches off what OnEnable switches on again,
 * so a reused clone starts fresh, and a delayed routine deactivates the object.
 */
#include "game/enemies/Enemy.h"

#include "game/enemies/EnemyAnimation.h"
#include "game/enemies/EnemyControlAI.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/EnemyHitShake.h"
#include "game/enemies/ExperiencesPool.h"
#include "game/enemies/SmartParticle.h"
#include "game/level/IHealthBarFactory.h"
#include "game/level/IHealthBarView.h"
#include "game/level/ILevelRun.h"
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

// These strings are the keys the fields are reflected under, two of them without the underscore,
// so renaming a member should leave its string alone.
void Enemy::Reflect(Platform::Fields& f) {
    f("Center", _center);
    f("Head", _head);
    f("_enemyControlAI", _enemyControlAI);
    f("_animator", _animator);
    f("_healthPoint", _healthPoint);
    f("_dieParticle", _dieParticle);
}

void Enemy::Awake() {
    if (GetComponent<Platform::Collider>() == nullptr) {
        LogError("its object has no collider; the hero can neither touch nor be punched by it.");
    }
    // With no level or no hero yet, the move target simply stays as it was, and nothing is logged.
    ILevelRun* level = ILevelRun::Current();
    Game::EnemyControlAI* ai = _enemyControlAI.Get();
    if (ai == nullptr) {
        LogError("_enemyControlAI is not set; the enemy stands still.");
    } else if (level != nullptr && level->Hero() != nullptr) {
        ai->MoveTarget = level->Hero()->GetTransform();
    }
    _health = GetComponent<BaseHealth>();
    if (!_health) {
        // Skills need something to hurt; give it one, as the type demands.
        LogWarning("its object has no BaseHealth; adding one.");
        _health = GetSceneObject()->AddComponent<BaseHealth>();
    }
    // Subscribing has to wait until a health component is certain, because the pointer is used
    // here and in OnHealthChanged without a check.
    _health->OnDie.Subscribe(this, &Enemy::OnDie);
    _health->OnHealthChanged.Subscribe(this, &Enemy::OnHealthChanged);
    _health->OnTakeDamage.Subscribe(this, &Enemy::OnTakeDamage);
    if (!_dieParticle) {
        LogWarning("_dieParticle is not set; the body vanishes without a burst.");
    }
    // Comes after the health is settled, since the bar is initialised with it.
    SpawnHealthBar();
}

// Having no level, no factory or no bar is accepted silently; the enemy then lives without one,
// and SetHealthBarShown does nothing.
void Enemy::SpawnHealthBar() {
    const ILevelState* level = ILevelState::Current();
    IHealthBarFactory* bars = level != nullptr ? level->HealthBars() : nullptr;
    IHealthBarView* bar = bars != nullptr ? bars->SpawnHealthBar() : nullptr;
    if (bar == nullptr) {
        return;
    }
    // The bar is a scene object of the interface; it lives as long as the scene, but a
    // reference that follows its lifetime keeps a torn-down interface from being touched.
    _healthBarView = Platform::Ref<IHealthBarView>(dynamic_cast<const Platform::Object*>(bar), bar);
    bar->Init(_healthPoint.Get(), _health.Get());
}

// Undoes what OnDie left on a pooled body: disabled colliders and the raised Die flag. The bar
// stays hidden until health drops below full.
void Enemy::OnEnable() {
    SetColliders(true);
    if (Platform::Animator* animator = ReadyAnimator()) {
        animator->SetBool(EnemyAnimation::Die, false);
    }
    SetHealthBarShown(false);
}

void Enemy::SetHealthBarShown(bool shown) {
    if (IHealthBarView* bar = _healthBarView.Get()) {
        if (shown) {
            bar->Show();
        } else {
            bar->Hide();
        }
    }
}

void Enemy::OnHealthChanged() {
    // A full-health reset on respawn hides the bar; the first wound shows it.
    SetHealthBarShown(_health->Ratio() < 1);
}

// The request's result is ignored, because a shake skipped for coming too soon after the last is
// normal in a crowd.
void Enemy::OnTakeDamage() {
    EnemyHitShake::Request();
}

// True for the whole contact, including the wait between punches and time outside Gameplay, since
// it asks only whether the routine runs.
bool Enemy::IsHitting() const {
    return Platform::SceneHost::Get().Routines().IsRunning(_makeDamageRoutine);
}

void Enemy::VictoryAnimation() {
    if (Platform::Animator* animator = ReadyAnimator()) {
        // The variant is set before the trigger, so it is already in place when the animator
        // reacts; Hit does the same.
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
    // Ending the old routine first keeps a single one per enemy, so a repeated touch cannot double
    // the punches.
    StopRoutine(_makeDamageRoutine);
    _makeDamageRoutine = StartRoutine(MakeDamage(Platform::Ref<Game::Player>(hero)));
}

void Enemy::OnTriggerExit(Platform::Collider& other) {
    if (HeroOf(other) == nullptr) {
        return;
    }
    StopRoutine(_makeDamageRoutine);
}

// The first punch lands on contact and the next ones follow HitInterval apart. Outside Gameplay it
// checks again each frame without hitting. The hero is looked up anew on each pass, as it may be
// gone or dead after a wait.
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
    ILevelRun* level = ILevelRun::Current();
    Game::EnemyData* data = level != nullptr ? level->EnemyData() : nullptr;
    // Without the settings the punch ends here, with no animation and no OnHitPlayer.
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
    // The loss is measured, not assumed: with 5 asked and health going from 20 to 17, listeners
    // get 5 and 3.
    OnHitPlayer.Raise(asked, before - health->CurrentHealth());
}

void Enemy::OnDie() {
    SetHealthBarShown(false);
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
    // Stops the punches at once, without relying on a trigger exit being delivered.
    StopRoutine(_makeDamageRoutine);
    DropExperience();
    OnDied.Raise();
}

void Enemy::DropExperience() {
    ILevelRun* level = ILevelRun::Current();
    Game::ExperiencesPool* pool = level != nullptr ? level->ExperiencesPool() : nullptr;
    if (pool == nullptr) {
        LogWarning("the level has no ExperiencesPool; the killed enemy leaves no experience.");
        return;
    }
    glm::vec3 position = GetTransform()->Position();
    // Only x and z come from the body: an enemy killed at (4, 2, -7) leaves its item at (4, 0.5,
    // -7).
    pool->SpawnExperiencesItem({position.x, DropHeight, position.z});
}

Platform::Routine Enemy::DisableWithDelay() {
    co_await Platform::Wait::Seconds(DeathTime);
    // The burst detaches before the body goes, so it plays out where the body lay.
    if (SmartParticle* burst = _dieParticle.Get()) {
        burst->PlayWithoutParent();
    }
    // An inactive object is what the pool counts as free, so this hands the enemy back; OnVanished
    // listeners already find it inactive.
    GetSceneObject()->SetActive(false);
    OnVanished.Raise();
}

Platform::Animator* Enemy::ReadyAnimator() const {
    Platform::Animator* animator = _animator.Get();
    return animator != nullptr && animator->IsAwoken() ? animator : nullptr;
}

void Enemy::SetColliders(bool enabled) {
    // The body and its trigger: a dead enemy neither blocks nor touches the hero. They are
    // looked up at each birth and death rather than held, which a horde pays for in bytes.
    for (Platform::Collider* collider : GetSceneObject()->GetComponents<Platform::Collider>()) {
        collider->SetEnabled(enabled);
    }
}

} // namespace Game
