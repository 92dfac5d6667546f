/*
 * Carries a projectile from where it stands to one enemy within a time fixed at launch, then plays
 * its effect, deals damage and destroys itself. MoveTo replaces any running flight with a new
 * MovingTo routine, which follows the enemy through an EnemyLife and ends in Arrive. Once that
 * life is over, the flight goes on to the last known aim and Arrive gets null.
 */
#include "game/skills/ProjectileToTarget.h"
#include "game/skills/EnemyHitSound.h"

#include "game/audio/AudioClipExtensions.h"
#include "game/audio/SFXManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/SmartParticle.h"
#include "game/skills/EnemyLife.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/Fields.h"
#include "platform/routines/Wait.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Game {

void ProjectileToTarget::Reflect(Platform::Fields& f) {
    f("_smartParticle", _smartParticle);
    f("_speed", _speed);
}

void ProjectileToTarget::MoveTo(Enemy* enemy, float damage) {
    // Two flights at once would both move the object and both arrive.
    StopAllRoutines();
    StartRoutine(MovingTo(Platform::Ref<Enemy>(enemy), damage));
}

Platform::Routine ProjectileToTarget::MovingTo(Platform::Ref<Enemy> enemy, float damage) {
    // The pool may hand this body to a new enemy far away while the shot is under way: the
    // shot then finishes where its enemy was last seen and hurts nobody.
    EnemyLife life(enemy.Get());
    Platform::Transform* transform = GetTransform();
    const glm::vec3 lift(0, AimLift, 0);
    // With no enemy at the start, the projectile's own position stands in, so the distance is 0
    // and the flight ends at once without damage.
    glm::vec3 enemyPosition = life.Ended() ? transform->Position() : life.Get()->GetTransform()->Position();
    glm::vec3 aim = enemyPosition + lift;
    transform->LookAt(aim);
    const glm::vec3 start = transform->Position();
    const float startDistance = glm::distance(start, enemyPosition);
    float progress = 0;
    transform->SetPosition(start);
    co_await Platform::Wait::Frame();

    while (true) {
        // When the life has ended, aim keeps its last value.
        if (Enemy* current = life.Get()) {
            aim = current->GetTransform()->Position() + lift;
        }
        float dt = Platform::Time::DeltaTime();
        if (startDistance < ArriveDistance) {
            // Already there: arrive with the first moment of play, never during a pause.
            progress = dt > 0 ? 1.0f : 0.0f;
        } else {
            // Progress is the share of the flight time used up: with a start distance of 15 and
            // speed 30, a frame of 0.1 seconds adds 0.2, so the flight lasts 0.5 seconds.
            progress += dt / startDistance * _speed;
        }
        if (progress < 1) {
            // Blending from the fixed start to the present aim lets the path bend after a moving
            // enemy without changing the arrival time.
            transform->SetPosition(start + (aim - start) * std::clamp(progress, 0.0f, 1.0f));
            co_await Platform::Wait::Frame();
            continue;
        }
        transform->SetPosition(aim);
        Arrive(life.Get(), damage);
        co_return;
    }
}

void ProjectileToTarget::Arrive(Enemy* enemy, float damage) {
    // The effect plays even when nobody is left to hurt.
    if (SmartParticle* particle = _smartParticle.Get()) {
        particle->PlayWithoutParent();
    }
    if (enemy != nullptr) {
        DealDamage(*enemy, damage);
        EnemyHitSound::Play();
    }
    Platform::SceneObject::Destroy(GetSceneObject());
}

} // namespace Game
