/*
 * Hooks into the interval event of the skill on the same object during Awake and plays the clip on
 * each raise; an unset clip is passed over silently.
 */
#include "game/skills/SkillAttackSound.h"

#include "game/audio/AudioClipExtensions.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/SkillBase.h"
#include "platform/reflect/Fields.h"

namespace Game {

void SkillAttackSound::Reflect(Platform::Fields& f) {
    f("_attackClip", _attackClip);
}

void SkillAttackSound::Awake() {
    // The skill is looked up by its base and then cross-cast, since having intervals is an
    // optional interface.
    auto* skill = dynamic_cast<IIntervalSkill*>(GetComponent<SkillBase>());
    if (skill != nullptr) {
        TrySingEvent(*skill);
    }
}

void SkillAttackSound::TrySingEvent(IIntervalSkill& skill) {
    skill.OnStartInterval.Subscribe(this, &SkillAttackSound::OnAttack);
}

void SkillAttackSound::OnAttack() {
    if (_attackClip) {
        AudioClipExtensions::Play(_attackClip, 1, 1);
    }
}

} // namespace Game
