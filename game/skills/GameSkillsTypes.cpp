#include "game/skills/GameSkillsTypes.h"

#include "game/skills/SeparateTrigger.h"
#include "game/skills/SkillAttackSound.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillsController.h"
#include "game/skills/SkillsGroup.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void GameSkillsTypes::Register() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterComponent<SkillBase>("SkillBase");
    TypeRegistry::RegisterMethod<SkillBase>("SkillBase", "AddArmorForPlayer", &SkillBase::AddArmorForPlayer);
    TypeRegistry::RegisterMethod<SkillBase>("SkillBase", "AddMissForPlayer", &SkillBase::AddMissForPlayer);
    TypeRegistry::RegisterMethod<SkillBase>("SkillBase", "AddMoveSpeedForPlayer",
                                            &SkillBase::AddMoveSpeedForPlayer);
    TypeRegistry::RegisterComponent<SkillsGroup>("SkillsGroup");
    TypeRegistry::RegisterComponent<SkillsController>("SkillsController");
    TypeRegistry::RegisterComponent<SeparateTrigger>("SeparateTrigger");
    TypeRegistry::RegisterComponent<SkillAttackSound>("SkillAttackSound");
}

} // namespace Game
