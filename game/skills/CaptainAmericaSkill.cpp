/*
 * Throws the shield at an enemy in reach, waits for its chain of hits to end, brings it back to
 * the hand and rests for an interval, for as long as the routine runs. Upgrades change the skill's
 * current values, and Throw copies damage and bounces to the shield. One tween sequence serves
 * both the throw and the return, so each stops the other's before starting its own. The shield's
 * IsMoving is the signal that hands control back to the skill.
 */
#include "game/skills/CaptainAmericaSkill.h"

#include "game/audio/AudioClipExtensions.h"
#include "game/audio/SFXManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/ICameraShakes.h"
#include "game/level/ILevelState.h"
#include "game/player/Player.h"
#include "game/skills/CaptainAmericaShield.h"
#include "game/skills/NearbyEnemies.h"
#include "platform/math/Rotation.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routines/Wait.h"
#include "platform/tween/Tweens.h"
#include "quickprototyping/TweenExtensions.h"

#include <algorithm>

namespace Game {

void CaptainAmericaSkill::Reflect(Platform::Fields& f) {
    SkillBase::Reflect(f);
    f("_captainAmericaShield", _captainAmericaShield);
    f("_player", _player);
    f("_baseInterval", _baseInterval);
    f("_baseDamage", _baseDamage);
    f("_baseBounces", _baseBounces);
    f("_attackRadius", _attackRadius);
    f("_enemyMask", _enemyMask);
    f("_onAttackStart", _onAttackStart);
    f("_onAttackEnd", _onAttackEnd);
}

void CaptainAmericaSkill::Bind(Platform::MethodBinder<CaptainAmericaSkill>& bind) {
    bind("ReduceInterval", &CaptainAmericaSkill::ReduceInterval);
    bind("IncreaseDamage", &CaptainAmericaSkill::IncreaseDamage);
    bind("IncreaseBounces", &CaptainAmericaSkill::IncreaseBounces);
}

// The result never falls below IntervalFloor. A wait already running keeps its length; the new
// value counts from the next one.
void CaptainAmericaSkill::ReduceInterval(float value) {
    _currentInterval = std::max(_currentInterval - value, IntervalFloor);
}

void CaptainAmericaSkill::IncreaseDamage(float value) {
    _currentDamage = _currentDamage + (_currentDamage + value);
}

void CaptainAmericaSkill::IncreaseBounces(int32_t value) {
    _currentBounces += value;
}

// Missing references are only logged, as the other methods cope with them: OnEnable starts no
// routine without a shield, and Hand falls back to the skill's own transform.
void CaptainAmericaSkill::Awake() {
    _currentInterval = _baseInterval;
    _currentDamage = _baseDamage;
    _currentBounces = _baseBounces;
    if (!_captainAmericaShield) {
        LogError("_captainAmericaShield is not set; the skill throws nothing.");
    }
    if (!_player) {
        LogError("_player is not set; the shield rests on the skill instead of a hand.");
    }
}

void CaptainAmericaSkill::OnEnable() {
    CaptainAmericaShield* shield = _captainAmericaShield.Get();
    if (shield == nullptr) {
        return;
    }
    Platform::Transform* held = shield->GetTransform();
    // Parented before the local position and rotation are zeroed, since those are relative to the
    // hand.
    held->SetParent(Hand(), false);
    held->SetLocalPosition(glm::vec3(0));
    held->SetLocalRotation(Platform::Rotation::Identity());
    // The shield is authored hidden until its skill is taken.
    shield->GetSceneObject()->SetActive(true);
    // Started after the shield is switched on, because an inactive shield drops the throw.
    _attacking = StartRoutine(Attacking());
}

// Looked up on each call, so a player that is gone by the time the shield returns leads to the
// skill's own transform.
Platform::Transform* CaptainAmericaSkill::Hand() const {
    Platform::Transform* hand = HandPivotOf(_player.Get());
    return hand != nullptr ? hand : GetTransform();
}

Platform::Routine CaptainAmericaSkill::Attacking() {
    while (true) {
        // Read afresh each round; a shield destroyed in the meantime gives an empty list, and the
        // loop goes on searching instead of throwing.
        CaptainAmericaShield* shield = _captainAmericaShield.Get();
        std::vector<Enemy*> inReach =
            shield != nullptr ? NearbyEnemies::Around(GetTransform()->Position(), _attackRadius, _enemyMask)
                              : std::vector<Enemy*>();
        if (inReach.empty()) {
            // This short wait is not the attack interval, so an enemy that comes into reach is
            // noticed at the next search.
            co_await Platform::Wait::Seconds(SearchPeriod);
            continue;
        }
        Throw(*shield, *inReach.front());
        // The plain pointer could dangle across the wait below; the reference reads as null once
        // the shield is destroyed.
        Platform::Ref<CaptainAmericaShield> thrown(shield);
        // A shield that is freed or switched off mid-flight has stopped too.
        co_await Platform::Wait::Until([thrown] { return !thrown || !thrown->IsMoving(); });
        _onAttackEnd.Invoke();
        // Asked again after the listeners have run, and needed because the wait also ends when the
        // shield is destroyed.
        if (CaptainAmericaShield* back = thrown.Get()) {
            CallBack(*back);
        }
        OnStartInterval.Raise();
        // The interval begins when the flight is over, so a 2 s flight and a 3 s interval put
        // throws about 5 s apart.
        co_await Platform::Wait::Seconds(_currentInterval);
    }
}

void CaptainAmericaSkill::Throw(CaptainAmericaShield& shield, Enemy& target) {
    Platform::Transform* flying = shield.GetTransform();
    // Detached so that the hero's running and turning do not carry the shield along in flight.
    flying->SetParent(nullptr, true);
    // A return still in progress would keep pulling the shield to local zero, which without a
    // parent is the world's origin, against the flight's own positioning.
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_shieldSequence, false);
    _shieldSequence = Platform::Tweens::CreateSequence()
                          .Append(Platform::Tweens::Rotate(flying, glm::vec3(0, 0, 90), ShieldTweenSeconds))
                          .SetTarget(shield.GetSceneObject());
    // Handed over at each throw and before Attack, so the first hop already has them. An upgrade
    // taken in mid-flight counts from the next throw.
    shield.SetMaxBounces(_currentBounces);
    shield.SetDamage(_currentDamage);
    shield.SetThrower(this);
    shield.Attack(target);
    if (SFXManager* sounds = SFXManager::Instance()) {
        AudioClipExtensions::Play(sounds->Throw(), 1, 1);
    }
    // Without a current level the camera is null too, and the throw goes ahead with no shake.
    const ILevelState* level = ILevelState::Current();
    if (ICameraShakes* camera = level != nullptr ? level->CameraShakes() : nullptr) {
        camera->AttackShake();
    }
    _onAttackStart.Invoke();
}

void CaptainAmericaSkill::CallBack(CaptainAmericaShield& shield) {
    Platform::Transform* held = shield.GetTransform();
    // Joined to the hand before the tween, whose goal is the parent's origin; the shield therefore
    // reaches the hand even while the hero runs on.
    held->SetParent(Hand(), true);
    // The throw's turning may still be playing after a short chain and would compete with the
    // rotation below.
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_shieldSequence, false);
    _shieldSequence = Platform::Tweens::CreateSequence()
                          .Append(Platform::Tweens::MoveLocal(held, glm::vec3(0), ShieldTweenSeconds))
                          .Join(Platform::Tweens::RotateLocal(held, glm::vec3(0), ShieldTweenSeconds))
                          .SetTarget(shield.GetSceneObject());
}

} // namespace Game
