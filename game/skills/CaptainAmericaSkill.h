#pragma once

#include "game/skills/IDamagableSkill.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/SkillBase.h"
#include "platform/physics/LayerMask.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/tween/Sequence.h"

#include <cstdint>
#include <string_view>

namespace Game {

class CaptainAmericaShield;
class Enemy;
class Player;

// Throws the shield at the nearest enemy in reach; the shield hops from enemy to enemy for
// the throw's hits, then comes back into the hand and the skill waits its interval.
class CaptainAmericaSkill : public SkillBase, public IIntervalSkill, public IDamagableSkill {
public:
    static constexpr std::string_view ContentName = "CaptainAmericaSkill";
    static void Bind(Platform::MethodBinder<CaptainAmericaSkill>& bind);
    static constexpr float IntervalFloor = 0.1f;
    // How often an empty reach is searched again.
    static constexpr float SearchPeriod = 0.1f;
    // The shield's turn as it leaves the hand, and its way back into it.
    static constexpr float ShieldTweenSeconds = 0.15f;

    float CurrentInterval() const override { return _currentInterval; }
    float CurrentDamage() const override { return _currentDamage; }
    int32_t CurrentBounces() const { return _currentBounces; }

    void ReduceInterval(float value) override;
    // Twice the current damage plus `value`: each upgrade doubles the hit.
    void IncreaseDamage(float value) override;
    void IncreaseBounces(int32_t value);

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Platform::Routine Attacking();
    void Throw(CaptainAmericaShield& shield, Enemy& target);
    void CallBack(CaptainAmericaShield& shield);
    // The hand that holds the shield at rest; the skill itself when the hero has none.
    Platform::Transform* Hand() const;

    float _currentInterval = 0;
    float _currentDamage = 0;
    int32_t _currentBounces = 0;
    Platform::Ref<CaptainAmericaShield> _captainAmericaShield;
    Platform::Ref<Game::Player> _player;
    float _baseInterval = 2;
    float _baseDamage = 50;
    int32_t _baseBounces = 3;
    float _attackRadius = 7;
    Platform::LayerMask _enemyMask;
    Platform::Callbacks _onAttackStart;
    Platform::Callbacks _onAttackEnd;
    Platform::Sequence _shieldSequence;
    Platform::RoutineHandle _attacking;
};

} // namespace Game
