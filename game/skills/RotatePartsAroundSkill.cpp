/*
 * Runs a cycle of showing a pivot, turning it for a set duration, hiding it and waiting for an
 * interval. RotateWithInterval drives the cycle from Start on, while hits come in separately
 * through the triggers that Awake subscribes to. Show and Hide share _scaleTween, and each must
 * stop the other's animation before starting its own. Upgrades change the current damage, interval
 * and duration, or switch on one more part.
 */
#include "game/skills/RotatePartsAroundSkill.h"
#include "game/skills/EnemyHitSound.h"

#include "game/audio/AudioClipExtensions.h"
#include "game/audio/SFXManager.h"
#include "game/enemies/Enemy.h"
#include "game/skills/SeparateTrigger.h"
#include "game/skills/SkillContact.h"
#include "game/skills/SkillDamage.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routines/Wait.h"
#include "platform/tween/Tweens.h"
#include "quickprototyping/TweenExtensions.h"

#include <algorithm>

namespace Game {

void RotatePartsAroundSkill::Reflect(Platform::Fields& f) {
    SkillBase::Reflect(f);
    f("_triggers", _triggers);
    f("_parts", _parts);
    f("_partsRotatePivot", _partsRotatePivot);
    f("_particle", _particle);
    f("_rotateSpeed", _rotateSpeed);
    f("_baseDamage", _baseDamage);
    f("_baseInterval", _baseInterval);
    f("_baseDuration", _baseDuration);
}

void RotatePartsAroundSkill::Bind(Platform::MethodBinder<RotatePartsAroundSkill>& bind) {
    bind("IncreaseDamage", &RotatePartsAroundSkill::IncreaseDamage);
    bind("ReduceInterval", &RotatePartsAroundSkill::ReduceInterval);
    bind("IncreaseDuraction", &RotatePartsAroundSkill::IncreaseDuraction);
    bind("UnlockNewPart", &RotatePartsAroundSkill::UnlockNewPart);
}

void RotatePartsAroundSkill::Awake() {
    _currentDuraction = _baseDuration;
    _currentDamage = _baseDamage;
    _currentInterval = _baseInterval;
    // A missing entry is only reported, so the remaining triggers still get their subscription.
    for (const Platform::Ref<SeparateTrigger>& ref : _triggers) {
        if (SeparateTrigger* trigger = ref.Get()) {
            trigger->TriggerEnter.Subscribe(this, &RotatePartsAroundSkill::SepareteTriggerEnter);
        } else {
            LogError("an entry of _triggers is not set; that part hits nothing.");
        }
    }
    if (!_partsRotatePivot) {
        LogError("_partsRotatePivot is not set; the parts never orbit.");
    }
}

void RotatePartsAroundSkill::Start() {
    StartRoutine(RotateWithInterval());
}

void RotatePartsAroundSkill::ReduceInterval(float value) {
    // The floor equals ScaleDuration, so the wait is at least as long as the shrinking: 0.5 less
    // 0.4 would be 0.1 and becomes 0.2.
    _currentInterval = std::max(_currentInterval - value, MinInterval);
}

void RotatePartsAroundSkill::UnlockNewPart() {
    // Each call switches on the first inactive part in list order. Empty entries are skipped, and
    // once all parts are active the call does nothing.
    for (const Platform::Ref<Platform::SceneObject>& ref : _parts) {
        Platform::SceneObject* part = ref.Get();
        if (part != nullptr && !part->ActiveSelf()) {
            part->SetActive(true);
            return;
        }
    }
}

void RotatePartsAroundSkill::SepareteTriggerEnter(Platform::Collider& other) {
    // An enemy placed into a part while the game stands still (the first enemy comes
    // out during the opening choice) is not swept, so it is not hit.
    if (Platform::Time::TimeScale() <= 0) {
        return;
    }
    Enemy* enemy = SkillContact::EnemyOf(other);
    if (enemy == nullptr) {
        return;
    }
    // One particle system serves all hits, so a new hit moves it to the latest enemy, one unit
    // above that enemy's position.
    if (Platform::ParticleSystem* particle = _particle.Get()) {
        particle->GetTransform()->SetPosition(enemy->GetTransform()->Position() + glm::vec3(0, 1, 0));
        particle->Play();
    }
    // Nothing here remembers who was hit, so an enemy takes the damage again each time a part
    // enters it.
    SkillDamage::Deal(*this, *enemy, _currentDamage);
    EnemyHitSound::Play();
}

Platform::Routine RotatePartsAroundSkill::RotateWithInterval() {
    while (true) {
        Show();
        float orbitTime = 0;
        // The duration is read every frame, so an increase lengthens the orbit already under way.
        // Growing is part of this time: of 2.5 seconds, the first 0.2 go to the scale animation.
        while (orbitTime < _currentDuraction) {
            float dt = Platform::Time::DeltaTime();
            orbitTime += dt;
            if (Platform::Transform* pivot = _partsRotatePivot.Get()) {
                // The step follows frame time: at speed 200, a frame of 0.02 seconds turns the
                // pivot by 4. A frame with zero delta adds neither angle nor orbit time.
                pivot->Rotate(glm::vec3(0, 1, 0), _rotateSpeed * dt, Platform::Transform::Space::Self);
            }
            co_await Platform::Wait::Frame();
        }
        Hide();
        OnStartInterval.Raise();
        // The shrinking begun by Hide runs inside this wait, so the parts are fully gone for less
        // than the interval: 3 seconds leave about 2.8.
        co_await Platform::Wait::Seconds(_currentInterval);
    }
}

void RotatePartsAroundSkill::Show() {
    Platform::Transform* pivot = _partsRotatePivot.Get();
    if (pivot == nullptr) {
        return;
    }
    // Hide leaves the object inactive once it has shrunk, so it must be switched on again before
    // it can grow visibly.
    pivot->GetSceneObject()->SetActive(true);
    // A shrink still running would fight the growth over the scale and, on completing, switch the
    // object off again.
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_scaleTween, false);
    _scaleTween = Platform::Tweens::Scale(pivot, glm::vec3(1), ScaleDuration);
}

void RotatePartsAroundSkill::Hide() {
    Platform::Transform* pivot = _partsRotatePivot.Get();
    if (pivot == nullptr) {
        return;
    }
    // A growth still running would pull the scale back up against the shrink.
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_scaleTween, false);
    Platform::SceneObject* object = pivot->GetSceneObject();
    // The object is switched off only on completion; doing it at once would hide the parts before
    // they shrink.
    _scaleTween = Platform::Tweens::Scale(pivot, glm::vec3(0), ScaleDuration)
                      .OnComplete([object] { object->SetActive(false); }, object);
}

} // namespace Game
