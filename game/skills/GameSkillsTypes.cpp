#include "game/skills/GameSkillsTypes.h"

#include "game/skills/CaptainAmericaShield.h"
#include "game/skills/CaptainAmericaSkill.h"
#include "game/skills/SeparateTrigger.h"
#include "game/skills/SkillAttackSound.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillsController.h"
#include "game/skills/SkillsGroup.h"
#include "game/skills/TorSkill.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void GameSkillsTypes::Register() {
    Platform::TypeRegistry::Register<SkillBase, SkillsGroup, SkillsController, SeparateTrigger,
                                     SkillAttackSound>();
    Platform::TypeRegistry::Register<CaptainAmericaSkill, CaptainAmericaShield, TorSkill>();
}

} // namespace Game
