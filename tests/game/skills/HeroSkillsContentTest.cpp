// The skills the hero template carries: five body parts, each with skills whose authored
// upgrades resolve and each change the hero's stats or the skill's own numbers.
#include "GameRegistration.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStats.h"
#include "game/skills/CaptainAmericaSkill.h"
#include "game/skills/IDamagableSkill.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/RotatePartsAroundSkill.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillsController.h"
#include "game/skills/SkillsGroup.h"
#include "platform/app/Program.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "tests/game/GameTestKit.h"
#include "tests/game/ShippedContent.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>

using namespace Game;

namespace {

class HeroSkillsContentTest : public ::testing::Test {
protected:
    // Type registration is done once for the suite, while the assets are taken up and released
    // around each test.
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override { ShippedContent::UseAssets(); }
    // TearDown runs before the fixture's members are destroyed, so the host handed to Release is
    // still alive.
    void TearDown() override { ShippedContent::Release(_host); }
    Platform::SceneHost _host;
};

// What one upgrade can change: the hero's stats, and a fighting skill's own numbers
// (damage, interval, a shield's bounces, and an orbit's duration and parts shown).
using Upgradable = std::tuple<int32_t, float, float, float, float, int32_t, float, int>;
// Takes a snapshot that can be compared as a whole: two tuples differ as soon as one slot does. A
// skill without a given interface leaves that slot at 0 in both snapshots, so a missing ability
// can never pass for a change.
Upgradable Numbers(const PlayerStats& stats, SkillBase& skill) {
    const auto* damage = dynamic_cast<const IDamagableSkill*>(&skill);
    const auto* interval = dynamic_cast<const IIntervalSkill*>(&skill);
    const auto* shield = dynamic_cast<const CaptainAmericaSkill*>(&skill);
    float duration = 0;
    int partsShown = 0;
    if (auto* orbit = dynamic_cast<RotatePartsAroundSkill*>(&skill)) {
        duration = orbit->CurrentDuraction();
        for (const auto& part :
             GameTest::Field<std::vector<Platform::Ref<Platform::SceneObject>>>(*orbit, "_parts")) {
            // The condition covers both tests, so an empty slot adds 0 instead of being
            // dereferenced. ActiveSelf looks at the part's own switch and ignores whether its
            // parents are active.
            partsShown += part.Get() != nullptr && part.Get()->ActiveSelf() ? 1 : 0;
        }
    }
    // The order must match Upgradable slot by slot; several neighbours share a type, so a swap
    // would still compile.
    return {stats.Armor(),
            stats.Miss(),
            stats.MoveSpeed(),
            damage != nullptr ? damage->CurrentDamage() : 0,
            interval != nullptr ? interval->CurrentInterval() : 0,
            shield != nullptr ? shield->CurrentBounces() : 0,
            duration,
            partsShown};
}

TEST_F(HeroSkillsContentTest, EverySkillOfEveryBodyPartHasUpgradesThatEachChangeSomething) {
    Platform::SceneObject* heroTemplate = Platform::PrefabLibrary::Load("prefabs/hero.prefab.json");
    ASSERT_NE(heroTemplate, nullptr);
    LevelManager* level =
        GameTest::MakeLevel(heroTemplate->GetComponent<Player>(), {GameTest::MakePoint("Spawn", {0, 0, 0})});
    Player* hero = level->Player();
    ASSERT_NE(hero, nullptr);
    SkillsController* controller = hero->SkillsController();
    ASSERT_NE(controller, nullptr);

    // The capture starts after the level is built, so the error count at the end covers only the
    // walk through the skills.
    Platform::LogCapture log;
    // Five skills are on offer while nothing has been taken; once everything is at its top level,
    // the same call has to return none.
    ASSERT_EQ(controller->GetRandomSkills().size(), 5u);
    std::set<SkillInfo::EPartOfBody> parts;
    // This is a reference, so both snapshots around an upgrade read the live stats and not a copy
    // from before the loop.
    const PlayerStats& stats = *hero->Stats();
    for (SkillsGroup* group : controller->GetSceneObject()->GetComponentsInChildren<SkillsGroup>(true)) {
        // An empty group would let the inner loop pass without checking anything, so it fails
        // here.
        ASSERT_FALSE(group->Skills().empty()) << group->GetSceneObject()->Name();
        for (const Platform::Ref<SkillBase>& ref : group->Skills()) {
            SkillBase* skill = ref.Get();
            ASSERT_NE(skill, nullptr) << group->GetSceneObject()->Name();
            const std::string name = skill->GetSceneObject()->Name();
            parts.insert(skill->Info().PartOfBody());
            // The group object's name has to equal the name of the skill's body part, which
            // catches a skill filed under the wrong group.
            EXPECT_EQ(PartOfBodyName(skill->Info().PartOfBody()), group->GetSceneObject()->Name()) << name;
            EXPECT_FALSE(skill->IsActive()) << name;
            EXPECT_EQ(skill->GetTransform()->Parent(), group->GetTransform()) << name;
            // Activation takes entry 0 and LevelUp each one after it: with three entries that is
            // one Activate and two LevelUp calls, after which the skill must report its maximum
            // level.
            const size_t entries = skill->LevelUps().size();
            EXPECT_GE(entries, 1u) << name;
            for (size_t i = 0; i < entries; ++i) {
                // The text is read before the entry is taken, so the description on offer is
                // checked at every step, the first included.
                EXPECT_FALSE(skill->GetDescription().empty()) << name << " entry " << i;
                // A fresh snapshot per entry compares each upgrade with the one before it. A
                // single snapshot from the start would let a later upgrade that does nothing hide
                // behind an earlier one that did.
                const auto before = Numbers(stats, *skill);
                if (i == 0) {
                    skill->Activate();
                } else {
                    skill->LevelUp();
                }
                // Taking an attack skill is its first level's effect; every later upgrade must add to it.
                const bool takingAnAttack = i == 0 && dynamic_cast<IDamagableSkill*>(skill) != nullptr;
                if (!takingAnAttack) {
                    EXPECT_NE(Numbers(stats, *skill), before) << name << " entry " << i << " changed nothing";
                }
            }
            EXPECT_TRUE(skill->IsMaxLevel()) << name;
        }
    }
    // The set drops duplicates, so five here means five different body parts and not merely five
    // skills.
    EXPECT_EQ(parts.size(), 5u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    EXPECT_EQ(controller->GetActiveSkills().size(), 5u);
    EXPECT_TRUE(controller->GetRandomSkills().empty());
}

} // namespace
