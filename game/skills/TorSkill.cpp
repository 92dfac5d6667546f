/*
 * Throws an object around a closed loop, damages the enemies it touches and rests between throws.
 * OnEnable starts the Throwing routine, which repeats ThrowStart, a frame-by-frame flight of the
 * pivot, ThrowEnd and a wait of _currentInterval. ThrowStart and ThrowEnd switch the object's
 * collider and move the object between pivot and hand. The trigger handlers run beside the routine
 * and keep in _inside the enemies now touched, so that one with several colliders is hit once per
 * entry. Awake has to run first, as it sets the working damage and interval and subscribes the
 * handlers.
 */
#include "game/skills/TorSkill.h"
#include "game/skills/EnemyHitSound.h"

#include "game/audio/AudioClipExtensions.h"
#include "game/audio/SFXManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/ICameraShakes.h"
#include "game/level/ILevelState.h"
#include "game/player/BaseHealth.h"
#include "game/player/Player.h"
#include "game/skills/SeparateTrigger.h"
#include "game/skills/SkillDamage.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routines/Wait.h"
#include "platform/tween/Tweens.h"
#include "quickprototyping/TweenExtensions.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <string>

namespace Game {

void TorSkill::Reflect(Platform::Fields& f) {
    SkillBase::Reflect(f);
    f("_hitParticle", _hitParticle);
    f("_throwObject", _throwObject);
    f("_movePivot", _movePivot);
    f("_player", _player);
    f("_enemyMask", _enemyMask);
    f("_baseInterval", _baseInterval);
    f("_baseDamage", _baseDamage);
    f("_amplitude", _amplitude);
    f("_throwDistance", _throwDistance);
    f("_throwDuraction", _throwDuraction);
    f("_throwObjectRotateSpeed", _throwObjectRotateSpeed);
    f("_onAttackStart", _onAttackStart);
    f("_onAttackEnd", _onAttackEnd);
}

void TorSkill::Bind(Platform::MethodBinder<TorSkill>& bind) {
    bind("ReduceInterval", &TorSkill::ReduceInterval);
    bind("IncreaseDamage", &TorSkill::IncreaseDamage);
}

void TorSkill::ReduceInterval(float value) {
    // However many upgrades run, the wait stays at or above IntervalFloor; the authored base value
    // is left as it is.
    _currentInterval = std::max(_currentInterval - value, IntervalFloor);
}

void TorSkill::IncreaseDamage(float value) {
    _currentDamage += value;
}

glm::vec3 TorSkill::GetPosInAmplitude(float p) const {
    // The quarter-turn shift makes the ellipse start and end at the pivot's local origin. With
    // amplitude 2 and distance 10, p = 0 gives (0, 0, 0), 0.25 gives (2, 0, 5), 0.5 gives (0, 0,
    // 10) and 0.75 gives (-2, 0, 5), up to rounding.
    const float angle = 2 * std::numbers::pi_v<float> * (p - 0.25f);
    return {std::cos(angle) * _amplitude, 0, _throwDistance * 0.5f + std::sin(angle) * _throwDistance * 0.5f};
}

void TorSkill::Awake() {
    _currentInterval = _baseInterval;
    _currentDamage = _baseDamage;
    // The negated comparison also catches NaN, which a plain less-than test would let through.
    // Throwing divides by this duration.
    if (!(_throwDuraction >= MinThrowDuraction)) {
        LogWarning("_throwDuraction " + std::to_string(_throwDuraction) + " is below " +
                   std::to_string(MinThrowDuraction) + " seconds; using " +
                   std::to_string(DefaultThrowDuraction) + ".");
        _throwDuraction = DefaultThrowDuraction;
    }
    if (!_movePivot) {
        LogError("_movePivot is not set; the skill throws nothing.");
    }
    if (!_player) {
        LogError("_player is not set; the thrown object rests on the skill instead of a hand.");
    }
    if (SeparateTrigger* object = _throwObject.Get()) {
        object->TriggerEnter.Subscribe(this, &TorSkill::OnThrowedObjectSeparateTriggerEnter);
        object->TriggerExit.Subscribe(this, &TorSkill::OnThrowedObjectSeparateTriggerExit);
    } else {
        LogError("_throwObject is not set; the skill throws nothing.");
    }
}

void TorSkill::OnEnable() {
    if (_throwObject && _movePivot) {
        StartRoutine(Throwing());
    }
}

void TorSkill::OnDisable() {
    // The routine stops with the skill and the object stays where it is; it must not go on
    // hitting for a skill that no longer works, wherever it was authored.
    _throwing = false;
    SetObjectCollider(false);
}

Platform::Transform* TorSkill::Hand() const {
    Platform::Transform* hand = HandPivotOf(_player.Get());
    // Without a hero or hand pivot the skill's own transform stands in, so ThrowEnd still has a
    // parent for the object.
    return hand != nullptr ? hand : GetTransform();
}

Platform::Routine TorSkill::Throwing() {
    _throwObject->GetSceneObject()->SetActive(true);
    // At rest the volume is off, whatever the object was authored with.
    SetObjectCollider(false);
    co_await Platform::Wait::Frame();
    while (true) {
        // A throw begun in a pause (the skill taken during the upgrade choice) would sit at
        // the hero with its volume on and hit whoever touches the hero.
        if (Platform::Time::TimeScale() <= 0) {
            co_await Platform::Wait::Until([] { return Platform::Time::TimeScale() > 0; });
        }
        // Checked again for each throw, since either object may have gone while the routine was
        // suspended.
        if (!_throwObject || !_movePivot) {
            co_return;
        }
        ThrowStart();
        float progress = 0;
        while (progress < 1) {
            Platform::Transform* pivot = _movePivot.Get();
            if (pivot == nullptr) {
                co_return;
            }
            pivot->SetLocalPosition(GetPosInAmplitude(progress));
            pivot->Rotate(glm::vec3(1, 0, 0), _throwObjectRotateSpeed * Platform::Time::DeltaTime());
            co_await Platform::Wait::Frame();
            // The end point itself is not set. With a duration of 1 second and frames of 0.3, the
            // pivot is placed at 0, 0.3, 0.6 and 0.9, and 1.2 ends the loop.
            progress += Platform::Time::DeltaTime() / _throwDuraction;
        }
        ThrowEnd();
        co_await Platform::Wait::Seconds(_currentInterval);
    }
}

void TorSkill::ThrowStart() {
    _throwing = true;
    // Cleared before the volume goes on, so no count from an earlier flight makes an enemy look
    // already hit.
    _inside.clear();
    SetObjectCollider(true);
    Aim();
    _throwObject->GetTransform()->SetParent(_movePivot.Get(), true);
    const ILevelState* level = ILevelState::Current();
    if (ICameraShakes* camera = level != nullptr ? level->CameraShakes() : nullptr) {
        camera->AttackShake();
    }
    if (SFXManager* sounds = SFXManager::Instance()) {
        AudioClipExtensions::Play(sounds->Throw(), 1, 1);
    }
    // The object's local position and rotation run to zero under its new parent, so it closes in
    // on the pivot while the pivot already flies.
    TweenObjectHome();
    _onAttackStart.Invoke();
}

void TorSkill::Aim() {
    Platform::Transform* self = GetTransform();
    std::vector<Platform::Collider*> near =
        Platform::Physics::OverlapSphere(self->Position(), AimRadius, _enemyMask);
    const glm::vec3 from = self->Position();
    // Distance is measured to the position of each collider's object, not to its surface; on a tie
    // the order of the query stands.
    std::stable_sort(near.begin(), near.end(),
                     [&from](const Platform::Collider* a, const Platform::Collider* b) {
                         return glm::distance(from, a->GetTransform()->Position()) <
                                glm::distance(from, b->GetTransform()->Position());
                     });
    float yaw = 0;
    if (!near.empty()) {
        self->LookAt(*near.front()->GetTransform());
        yaw = self->EulerAngles().y;
    } else {
        yaw = static_cast<float>(Platform::Random::Range(0, 360));
    }
    // Only the yaw is kept. LookAt may also tilt the skill towards a higher or lower target, and
    // zeroing pitch and roll keeps the flight level.
    self->SetEulerAngles(glm::vec3(0, yaw, 0));
}

void TorSkill::ThrowEnd() {
    // These callbacks run while the object still hangs on the pivot with its volume on.
    // OnStartInterval comes last, so its listeners find the throw fully closed.
    _onAttackEnd.Invoke();
    _throwObject->GetTransform()->SetParent(Hand(), true);
    TweenObjectHome();
    SetObjectCollider(false);
    _throwing = false;
    OnStartInterval.Raise();
}

void TorSkill::TweenObjectHome() {
    Platform::Transform* object = _throwObject->GetTransform();
    // ThrowEnd can follow before the tween of ThrowStart has finished; without this stop, two
    // sequences would move the same object.
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_throwObjectAnimSequence, false);
    _throwObjectAnimSequence =
        Platform::Tweens::CreateSequence()
            .Append(Platform::Tweens::MoveLocal(object, glm::vec3(0), ObjectTweenSeconds))
            .Join(Platform::Tweens::RotateLocal(object, glm::vec3(0), ObjectTweenSeconds))
            .SetTarget(_throwObject->GetSceneObject());
}

void TorSkill::SetObjectCollider(bool enabled) {
    SeparateTrigger* object = _throwObject.Get();
    if (Platform::Collider* collider = object != nullptr ? object->OwnCollider() : nullptr) {
        collider->SetEnabled(enabled);
    }
    // Once the volume is off, the counts of enemies still inside would go stale and could make the
    // next flight pass them over as already hit.
    if (!enabled) {
        _inside.clear();
    }
}

void TorSkill::OnThrowedObjectSeparateTriggerEnter(Platform::Collider& other) {
    Enemy* enemy = other.GetComponent<Enemy>();
    if (enemy == nullptr || !IsActive()) {
        return;
    }
    // Only the first collider of an enemy leads to a hit. If its body and its trigger both enter,
    // the count goes to 1 and then 2, and damage is dealt once.
    auto it = std::find_if(_inside.begin(), _inside.end(),
                           [enemy](const Inside& i) { return i.enemy.Get() == enemy; });
    if (it != _inside.end()) {
        ++it->colliders;
        return;
    }
    // Recorded before the health check, so that a dead enemy's colliders are counted too and its
    // exits match its entries.
    _inside.push_back({Platform::Ref<Enemy>(enemy), 1});
    BaseHealth* health = enemy->Health();
    if (health == nullptr || health->CurrentHealth() <= 0) {
        return;
    }
    SkillDamage::Deal(*this, *enemy, _currentDamage);
    if (Platform::ParticleSystem* particle = _hitParticle.Get()) {
        Platform::Transform* center = enemy->Center() != nullptr ? enemy->Center() : enemy->GetTransform();
        particle->GetTransform()->SetPosition(center->Position());
        particle->Play();
    }
    EnemyHitSound::Play();
}

void TorSkill::OnThrowedObjectSeparateTriggerExit(Platform::Collider& other) {
    Enemy* enemy = other.GetComponent<Enemy>();
    // The null test keeps a collider without an enemy from matching an entry whose own reference
    // has become null.
    auto it = std::find_if(_inside.begin(), _inside.end(),
                           [enemy](const Inside& i) { return enemy != nullptr && i.enemy.Get() == enemy; });
    // The entry lasts until the last counted collider leaves: 2 drops to 1 and it stays, 1 drops
    // to 0 and it goes. The same enemy can then be hit again in the same flight, for instance on
    // the way back.
    if (it != _inside.end() && --it->colliders <= 0) {
        _inside.erase(it);
    }
}

} // namespace Game
