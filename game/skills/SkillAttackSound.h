#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

#include <memory>
#include <string_view>

namespace Game {

class IIntervalSkill;

// Plays the attack clip of the skill beside it each time that skill begins a wait
// between attacks. Beside a skill that never waits it stays silent.
class SkillAttackSound : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "SkillAttackSound";
    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    void TrySingEvent(IIntervalSkill& skill);
    void OnAttack();

    std::shared_ptr<Platform::AudioClip> _attackClip;
};

} // namespace Game
