/*
 * Hands the skill components to the type registry in one place, grouped as framework parts,
 * projectiles, continuous-damage skills with their views, and thrown-weapon skills. The classes
 * are passed as template arguments, so each one's header has to be included above. A new component
 * of this folder is added by including its header and naming it in one of the calls.
 */
#include "game/skills/GameSkillsTypes.h"

#include "game/skills/AuraDamage.h"
#include "game/skills/CaptainAmericaShield.h"
#include "game/skills/CaptainAmericaSkill.h"
#include "game/skills/DamageOnTargetSkill.h"
#include "game/skills/HeadLookAtTarget.h"
#include "game/skills/LazersView.h"
#include "game/skills/ProjectileBase.h"
#include "game/skills/ProjectileBomb.h"
#include "game/skills/ProjectileShooterForward.h"
#include "game/skills/ProjectileShooterToTarget.h"
#include "game/skills/ProjectileSpawner.h"
#include "game/skills/ProjectileStaticMoving.h"
#include "game/skills/ProjectileToTarget.h"
#include "game/skills/RotatePartsAroundSkill.h"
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
    Platform::TypeRegistry::Register<ProjectileBomb, ProjectileStaticMoving, ProjectileToTarget,
                                     ProjectileShooterForward, ProjectileShooterToTarget,
                                     ProjectileSpawner>();
    // The common base of the projectiles goes through the abstract call, which sets it apart from
    // concrete classes such as ProjectileBomb that are registered as components in their own
    // right.
    Platform::TypeRegistry::RegisterAbstract<ProjectileBase>();
    Platform::TypeRegistry::Register<AuraDamage, DamageOnTargetSkill, LazersView, HeadLookAtTarget,
                                     RotatePartsAroundSkill>();
    Platform::TypeRegistry::Register<CaptainAmericaSkill, CaptainAmericaShield, TorSkill>();
}

} // namespace Game
