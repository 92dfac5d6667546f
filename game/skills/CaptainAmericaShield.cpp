/*
 * Flies the thrown shield from enemy to enemy as a chain of hops. Attack watches the target and
 * starts Moving, which ends in EndHop; that hits the target if it still stands, counts the hop,
 * and either closes the chain or looks for the next enemy and calls Attack again. IsMoving stays
 * true across the hops and drops in EndChain, which a waiting skill relies on. The watch on the
 * target's events must last until the hit is decided, because TargetStands reads it.
 */
#include "game/skills/CaptainAmericaShield.h"
#include "game/skills/EnemyHitSound.h"

#include "game/audio/AudioClipExtensions.h"
#include "game/audio/SFXManager.h"
#include "game/enemies/Enemy.h"
#include "game/player/BaseHealth.h"
#include "game/skills/NearbyEnemies.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillDamage.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/Fields.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routines/Wait.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Game {

void CaptainAmericaShield::Reflect(Platform::Fields& f) {
    f("_speed", _speed);
    f("_radiusForClosestEnemy", _radiusForClosestEnemy);
    f("_rotateSpeed", _rotateSpeed);
    f("_enemyMask", _enemyMask);
    f("_particle", _particle);
}

void CaptainAmericaShield::SetThrower(const SkillBase* skill) {
    _thrower = skill;
}

void CaptainAmericaShield::Attack(Enemy& enemy) {
    if (!GetSceneObject()->ActiveInHierarchy()) {
        // An inactive shield cannot fly, and a chain that never ends would hold its skill forever.
        LogWarning("the shield is inactive; the throw at '" + enemy.Name() + "' is dropped.");
        return;
    }
    // The bounce count is left alone here, since later hops of a chain come through this method as
    // well; EndChain resets it.
    _isMoving = true;
    StopAllRoutines();
    Watch(enemy);
    StartRoutine(Moving(Platform::Ref<Enemy>(&enemy)));
}

void CaptainAmericaShield::OnDisable() {
    // Routines stop with the object; the chain ends with them, so a waiting skill goes on.
    if (_isMoving) {
        EndChain();
    }
}

Platform::Routine CaptainAmericaShield::Moving(Platform::Ref<Enemy> enemy) {
    Platform::Transform* self = GetTransform();
    const glm::vec3 start = self->Position();
    // Measured once, so the flight time is fixed at the start even if the enemy walks away.
    const float startDistance = glm::distance(start, enemy->GetTransform()->Position());
    float progress = 0;
    bool first = true;
    while (true) {
        if (!first) {
            float step = Platform::Time::DeltaTime();
            if (startDistance < MinHopDistance) {
                progress = step > 0 ? 1.0f : progress;
            } else {
                // At distance 6, speed 3 and 0.02 s frames, progress grows by 0.01 a frame and the
                // hop takes about 2 s.
                progress += step / startDistance * _speed;
            }
            // Arrival leaves the loop before the position is set again, so the shield stays where
            // the previous frame put it.
            if (progress >= 1) {
                break;
            }
        }
        first = false;
        if (!TargetStands(*enemy)) {
            break;
        }
        glm::vec3 target = enemy->GetTransform()->Position() + TargetLift;
        // Interpolates towards the enemy's present position from the fixed start, so the path
        // bends after a moving target.
        self->SetPosition(start + (target - start) * std::clamp(progress, 0.0f, 1.0f));
        self->Rotate(glm::vec3(1, 0, 0), _rotateSpeed * Platform::Time::DeltaTime());
        if (!TargetStands(*enemy)) {
            break;
        }
        co_await Platform::Wait::Frame();
        // The enemy may have been freed during the wait; this must come before the next pass
        // dereferences it. EndHop then receives null and skips the hit.
        if (!enemy) {
            break;
        }
    }
    // The next hop, if any, replaces this routine: nothing may follow this call.
    EndHop(enemy.Get());
}

bool CaptainAmericaShield::TargetStands(const Enemy& enemy) const {
    const BaseHealth* health = enemy.Health();
    return &enemy == _watched.Get() && !_watchedGone && enemy.GetSceneObject()->ActiveInHierarchy() &&
           health != nullptr && health->CurrentHealth() > 0;
}

void CaptainAmericaShield::EndHop(Enemy* enemy) {
    if (enemy != nullptr && TargetStands(*enemy)) {
        Hit(*enemy);
    }
    // Only after the hit: without the watched enemy, TargetStands would be false.
    Unwatch();
    // A hop whose target was lost counts too. With a maximum of 3 the chain ends after the third
    // hop, and a maximum of 0 still allows one, as the test follows the hop.
    _numberOfBounces += 1;
    if (_numberOfBounces >= static_cast<float>(_maxBounces)) {
        EndChain();
        return;
    }
    AttackClosestEnemy(enemy);
}

void CaptainAmericaShield::Hit(Enemy& enemy) {
    // A thrower destroyed since the throw reads as null, and the damage then goes straight to the
    // enemy's health.
    if (const SkillBase* thrower = _thrower.Get()) {
        SkillDamage::Deal(*thrower, enemy, _damage);
    } else if (BaseHealth* health = enemy.Health()) {
        health->TakeDamage(_damage);
    }
    EnemyHitSound::Play();
    if (Platform::ParticleSystem* particle = _particle.Get()) {
        particle->Play();
    }
}

void CaptainAmericaShield::AttackClosestEnemy(const Enemy* visited) {
    // The search is centred on the shield, not on the hero or the enemy just visited, so the chain
    // can wander away from its skill.
    std::vector<Enemy*> around =
        NearbyEnemies::Around(GetTransform()->Position(), _radiusForClosestEnemy, _enemyMask, visited);
    if (around.empty()) {
        EndChain();
        return;
    }
    Attack(*around.front());
}

void CaptainAmericaShield::EndChain() {
    Unwatch();
    _numberOfBounces = 0;
    _isMoving = false;
}

void CaptainAmericaShield::Watch(Enemy& enemy) {
    // The old subscriptions go first, or the previous enemy's death could mark the new one as
    // gone.
    Unwatch();
    _watched = &enemy;
    _watchedGone = false;
    _diedToken = enemy.OnDied.Subscribe([this] { _watchedGone = true; }, this);
    _vanishedToken = enemy.OnVanished.Subscribe([this] { _watchedGone = true; }, this);
}

// Can be called repeatedly: EndHop unwatches and EndChain may do so again, finding nothing
// watched. The tokens belong to the watched enemy's events, so they are used before the reference
// is cleared.
void CaptainAmericaShield::Unwatch() {
    if (Enemy* watched = _watched.Get()) {
        watched->OnDied.Unsubscribe(_diedToken);
        watched->OnVanished.Unsubscribe(_vanishedToken);
    }
    _watched = nullptr;
    _diedToken = {};
    _vanishedToken = {};
}

} // namespace Game
