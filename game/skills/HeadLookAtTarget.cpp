#include "game/skills/HeadLookAtTarget.h"

#include "game/enemies/Enemy.h"
#include "game/player/IkController.h"
#include "game/player/Player.h"
#include "game/skills/DamageOnTargetSkill.h"
#include "platform/reflect/Fields.h"

namespace Game {

void HeadLookAtTarget::Reflect(Platform::Fields& f) {
    f("_damageOnTarget", _damageOnTarget);
    f("_player", _player);
}

void HeadLookAtTarget::Awake() {
    if (!_damageOnTarget || !_player) {
        LogError("_damageOnTarget and _player must both be set; the head does not follow the beam.");
    }
}

void HeadLookAtTarget::Update() {
    const DamageOnTargetSkill* skill = _damageOnTarget.Get();
    Game::Player* player = _player.Get();
    IkController* ik = player != nullptr ? player->IkController() : nullptr;
    if (skill == nullptr || ik == nullptr) {
        return;
    }
    const Enemy* target = skill->CurrentTarget();
    Platform::Transform* look = target != nullptr ? target->Center() : nullptr;
    // Without a target the head is let go only if it still looks where this sent it:
    // another skill may aim the head meanwhile.
    if (look != nullptr || ik->LookTarget.Get() == _lastLook.Get()) {
        ik->LookTarget = look;
    }
    _lastLook = look;
}

} // namespace Game
