// The skills the hero template carries: five body parts, each
// offering a skill whose authored upgrades resolve and change the hero or the skill.
#include "GameRegistration.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStats.h"
#include "game/skills/CaptainAmericaSkill.h"
#include "game/skills/IDamagableSkill.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillsController.h"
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

using namespace Game;

namespace {

// What an upgrade may change: the hero's stats, or the skill's own numbers.
auto Numbers(const SkillBase& skill, const PlayerStats& stats) {
    const auto* damage = dynamic_cast<const IDamagableSkill*>(&skill);
    const auto* interval = dynamic_cast<const IIntervalSkill*>(&skill);
    const auto* shield = dynamic_cast<const CaptainAmericaSkill*>(&skill);
    return std::make_tuple(
        stats.Armor(), stats.Miss(), stats.MoveSpeed(), damage ? damage->CurrentDamage() : 0.0f,
        interval ? interval->CurrentInterval() : 0.0f, shield ? shield->CurrentBounces() : 0);
}

class HeroSkillsContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override { ShippedContent::UseAssets(); }
    void TearDown() override { ShippedContent::Release(_host); }
    Platform::SceneHost _host;
};

TEST_F(HeroSkillsContentTest, EveryBodyPartOffersOneSkillWhoseEveryUpgradeChangesTheHeroOrTheSkill) {
    Platform::SceneObject* heroTemplate = Platform::PrefabLibrary::Load("prefabs/hero.prefab.json");
    ASSERT_NE(heroTemplate, nullptr);
    LevelManager* level =
        GameTest::MakeLevel(heroTemplate->GetComponent<Player>(), {GameTest::MakePoint("Spawn", {0, 0, 0})});
    Player* hero = level->Player();
    ASSERT_NE(hero, nullptr);
    SkillsController* controller = hero->SkillsController();
    ASSERT_NE(controller, nullptr);

    Platform::LogCapture log;
    std::vector<SkillBase*> offer = controller->GetRandomSkills();
    ASSERT_EQ(offer.size(), 5u);
    std::set<SkillInfo::EPartOfBody> parts;
    const PlayerStats& stats = *hero->Stats();
    for (SkillBase* skill : offer) {
        parts.insert(skill->Info().PartOfBody());
        EXPECT_FALSE(skill->IsActive());
        EXPECT_EQ(skill->GetTransform()->Parent()->Parent(), controller->GetTransform());
        // Every upgrade has its text and changes at least one stat.
        const size_t entries = skill->LevelUps().size();
        EXPECT_GE(entries, 1u);
        for (size_t i = 0; i < entries; ++i) {
            EXPECT_FALSE(skill->GetDescription().empty())
                << skill->GetSceneObject()->Name() << " entry " << i;
            const auto before = Numbers(*skill, stats);
            if (i == 0) {
                skill->Activate();
            } else {
                skill->LevelUp();
            }
            EXPECT_NE(Numbers(*skill, stats), before)
                << skill->GetSceneObject()->Name() << " entry " << i << " changed nothing";
        }
        EXPECT_TRUE(skill->IsMaxLevel());
    }
    EXPECT_EQ(parts.size(), 5u) << "each skill names the body part of its group";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    EXPECT_EQ(controller->GetActiveSkills().size(), 5u);
    EXPECT_TRUE(controller->GetRandomSkills().empty());
}

} // namespace
