/*
 * Moves along its own forward axis each frame until it either touches an enemy or outlives its
 * time. Start launches the timer routine, Update does the moving and OnTriggerEnter deals the
 * damage; the timer and the hit both end by destroying the object.
 */
#include "game/skills/ProjectileStaticMoving.h"

#include "game/enemies/Enemy.h"
#include "game/enemies/SmartParticle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/Fields.h"
#include "platform/routines/Wait.h"

namespace Game {

void ProjectileStaticMoving::Reflect(Platform::Fields& f) {
    f("_smartParticle", _smartParticle);
    f("_moveSpeed", _moveSpeed);
}

void ProjectileStaticMoving::Start() {
    StartRoutine(AutoDestroyDelay());
}

void ProjectileStaticMoving::Update() {
    Platform::Transform* transform = GetTransform();
    // Scaled by frame time: speed 30 over 0.02 seconds moves it 0.6 units.
    transform->SetPosition(transform->Position() +
                           transform->Forward() * (_moveSpeed * Platform::Time::DeltaTime()));
}

void ProjectileStaticMoving::OnTriggerEnter(Platform::Collider& other) {
    if (_hasHit) {
        return;
    }
    Enemy* enemy = EnemyOf(other);
    if (enemy == nullptr) {
        return;
    }
    _hasHit = true;
    DealDamage(*enemy, _damage);
    if (SmartParticle* particle = _smartParticle.Get()) {
        particle->PlayWithoutParent();
    }
    Platform::SceneObject::Destroy(GetSceneObject());
}

Platform::Routine ProjectileStaticMoving::AutoDestroyDelay() {
    // Lifetime also bounds the range: 2 seconds at speed 30 is about 60 units.
    co_await Platform::Wait::Seconds(LifeSeconds);
    Platform::SceneObject::Destroy(GetSceneObject());
}

} // namespace Game
