/*
 * Runs a bomb from enabling to its own destruction. OnEnable starts the fuse and the grow-in tween
 * together; when the fuse ends, Explode damages the enemies in reach, plays the effects and
 * destroys the object.
 */
#include "game/skills/ProjectileBomb.h"

#include "appcore/VibroManager.h"
#include "game/audio/AudioClipExtensions.h"
#include "game/audio/SFXManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/SmartParticle.h"
#include "game/skills/LevelPlay.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Fields.h"
#include "platform/routines/Wait.h"
#include "platform/tween/Tweens.h"
#include "quickprototyping/TweenExtensions.h"

namespace Game {

void ProjectileBomb::Reflect(Platform::Fields& f) {
    f("_explodeRadius", _explodeRadius);
    f("_explodeDelay", _explodeDelay);
    f("_destroyParticle", _destroyParticle);
}

void ProjectileBomb::OnEnable() {
    StartRoutine(ExplodeDelay());
    // An earlier tween has to be stopped before the scale is reset, or it would go on writing the
    // scale against the new one.
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_scaleTween, false);
    GetTransform()->SetLocalScale(glm::vec3(0));
    _scaleTween =
        Platform::Tweens::Scale(GetTransform(), glm::vec3(1), GrowSeconds).SetEase(Platform::Ease::OutBack);
}

void ProjectileBomb::OnDestroy() {
    // A bomb taken away while it still grows leaves no tween behind on a freed object.
    _scaleTween.Kill();
}

Platform::Routine ProjectileBomb::ExplodeDelay() {
    co_await Platform::Wait::Seconds(_explodeDelay);
    Explode();
}

void ProjectileBomb::Explode() {
    // An enemy is hit once for each solid collider in reach: its punching reach is no body.
    for (Platform::Collider* collider :
         Platform::Physics::OverlapSphere(GetTransform()->Position(), _explodeRadius)) {
        // _damage is read only now, so a SetDamage call made after the bomb was enabled still
        // counts.
        if (Enemy* enemy = EnemyOf(*collider)) {
            DealDamage(*enemy, _damage);
        }
    }
    // The effect is started apart from its parent because the bomb's object is destroyed at the
    // end of this method.
    if (SmartParticle* particle = _destroyParticle.Get()) {
        particle->PlayWithoutParent();
    }
    LevelPlay::AttackShake();
    const SFXManager* sounds = SFXManager::Instance();
    if (sounds != nullptr && sounds->Explosion()) {
        AudioClipExtensions::Play(sounds->Explosion(), ExplosionVolume,
                                  Platform::Random::Range(MinExplosionPitch, MaxExplosionPitch));
    }
    AppCore::VibroManager::Instance()->Call(AppCore::VibroType::ImpactMedium);
    // Stays last, since the steps above still use the bomb's transform and fields.
    Platform::SceneObject::Destroy(GetSceneObject());
}

} // namespace Game
