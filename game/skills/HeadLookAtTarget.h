#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <string_view>

namespace Game {

class DamageOnTargetSkill;
class Player;

// Turns the hero's head towards the beam's target, and lets it go when there is none.
class HeadLookAtTarget : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "HeadLookAtTarget";

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::Ref<DamageOnTargetSkill> _damageOnTarget;
    Platform::Ref<Game::Player> _player;
    Platform::Ref<Platform::Transform> _lastLook;
};

} // namespace Game
