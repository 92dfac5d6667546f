// The shield and the hammer as the hero template carries them, in the shipped level: wired,
// pictured, upgradable, attacking, and gone cleanly with a hero that dies mid-throw.
#include "game/enemies/EnemiesController.h"
#include "game/enemies/EnemyControlAI.h"
#include "game/flow/LevelManager.h"
#include "game/player/BaseHealth.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/player/TopDownMovement.h"
#include "game/skills/CaptainAmericaShield.h"
#include "game/skills/CaptainAmericaSkill.h"
#include "game/skills/IDamagableSkill.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/SkillDamage.h"
#include "game/skills/TorSkill.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/ShippedContent.h"

#include <gtest/gtest.h>
#include <string>

using namespace Game;

namespace {

// The path is looked up from the hero's transform, so it starts below the hero and must match the
// hierarchy of the shipped template. The name becomes the suffix of the generated test name, where
// gtest accepts only letters, digits and underscores and wants no two alike.
struct HandSkillCase {
    std::string name;
    std::string path;
    SkillInfo::EHero hero;
    SkillInfo::EPartOfBody part;
};

class HandSkillsContentTest : public ::testing::TestWithParam<HandSkillCase> {
protected:
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override {
        ShippedContent::LoadGame(_host, _source);
        _host.Frame(1.0 / 60);
    }
    void TearDown() override { ShippedContent::Release(_host); }
    // The frame count is cut to a whole number, so a part of a frame is dropped: 2.5 seconds give
    // 150 frames and 0.4 seconds give 24.
    void Play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            _host.Frame(1.0 / 60);
        }
    }
    // The level past its first choice, which is closed without taking anything.
    LevelManager* StartedLevel() {
        LevelManager* level = LevelManager::Instance();
        level->StartLevel();
        // ResumeGameplay is called only when the level really opened a choice, so the helper also
        // serves a level that starts straight into play.
        if (level->CurrentLevelState() == ELevelState::SelectionUpgrades) {
            level->ResumeGameplay();
        }
        // The hero stands, so that what the skill reaches is where the test put it.
        level->Player()->Movement()->SetEnabled(false);
        return level;
    }
    // A path that does not resolve gives null instead of a crash, so a renamed object in the
    // template shows up as a failed ASSERT_NE in the tests that call this.
    SkillBase* SkillOf(const LevelManager& level) const {
        Platform::Transform* at = level.Player()->GetTransform()->Find(GetParam().path);
        return at != nullptr ? at->GetSceneObject()->GetComponent<SkillBase>() : nullptr;
    }
    // The offset is added along the world's axes and is not turned with the hero. ADD_FAILURE
    // records the failure but does not leave the function, hence the null return; a caller that
    // ignores the result still has its test fail when nothing spawns.
    Enemy* EnemyNear(LevelManager& level, glm::vec3 offset) {
        EnemiesController* waves = level.EnemiesController();
        if (waves->SpawnHorde(1) != 1) {
            ADD_FAILURE() << "no enemy came out of the waves";
            return nullptr;
        }
        // Reads the enemy just spawned as the last of the pool's active elements, so this depends
        // on the pool adding new ones at the end.
        Enemy* enemy = waves->Pool()->GetActiveElements().back();
        enemy->EnemyControlAI()->Stop();
        enemy->EnemyControlAI()->SetPosition(level.Player()->GetTransform()->Position() + offset);
        return enemy;
    }

    // Members are destroyed in reverse order, so the host outlives the physics world, the
    // navigation world and the scene source declared after it. TearDown has released the content
    // before any of them goes.
    Platform::SceneHost _host;
    Platform::PhysicsWorld _world;
    Platform::NavigationWorld _navigation;
    Platform::JsonSceneSource _source;
};

TEST_P(HandSkillsContentTest, TheSkillIsWiredPicturedAndHidesItsPropUntilTaken) {
    LevelManager* level = StartedLevel();
    SkillBase* skill = SkillOf(*level);
    ASSERT_NE(skill, nullptr);
    EXPECT_FALSE(skill->IsActive());
    EXPECT_EQ(skill->Info().Name(), GetParam().hero);
    EXPECT_EQ(skill->Info().PartOfBody(), GetParam().part);
    EXPECT_GE(skill->LevelUps().size(), 5u);
    EXPECT_LE(skill->LevelUps().size(), 8u);
    ASSERT_NE(skill->ObjectForScreenshot(), nullptr);
    ASSERT_NE(skill->ScreenshorCameraPoint(), nullptr);
    EXPECT_FALSE(skill->ObjectForScreenshot()->ActiveSelf());
    glm::vec3 picture = skill->ObjectForScreenshot()->GetTransform()->Position();
    glm::vec3 camera = skill->ScreenshorCameraPoint()->Position();
    EXPECT_GT(picture.y - level->Player()->GetTransform()->Position().y, 50) << "far from the arena";
    EXPECT_NEAR(glm::distance(picture, camera), 4.2f, 0.01f);
    // These casts go sideways from SkillBase to an interface of the concrete skill, so they give
    // null when the skill's class does not implement it.
    EXPECT_NE(dynamic_cast<IDamagableSkill*>(skill), nullptr);
    EXPECT_NE(dynamic_cast<IIntervalSkill*>(skill), nullptr);
    // The picture shows the hero's own variant of the body part beside the prop.
    Platform::Transform* part = skill->ObjectForScreenshot()->GetTransform()->Find("Part");
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(part->GetSceneObject()->GetComponentsInChildren<Platform::MeshRenderer>(true).empty());
    ASSERT_NE(skill->ObjectForScreenshot()->GetTransform()->Find("Prop"), nullptr);
}

// Needs no level, so it stands outside the fixture and does the type registration, asset setup and
// release itself. The inner loop runs from value 0 up to and including CaptainShieldbearer; a hero
// added after that value would not be covered until the bound moves.
TEST(HeroPartPrefabs, EveryHerosVariantOfEveryBodyPartIsAPrefabOfItsOwn) {
    ShippedContent::RegisterTypes();
    ShippedContent::UseAssets();
    Platform::SceneHost host;
    Platform::LogCapture log;
    for (const char* part : {"Head", "Torso", "LeftHand", "RightHand", "Legs"}) {
        for (int hero = 0; hero <= static_cast<int>(SkillInfo::EHero::CaptainShieldbearer); ++hero) {
            std::string name =
                std::string(part) + "_" + std::string(HeroName(static_cast<SkillInfo::EHero>(hero)));
            Platform::SceneObject* prefab =
                Platform::PrefabLibrary::Load("prefabs/parts/" + name + ".prefab.json");
            ASSERT_NE(prefab, nullptr) << name;
            EXPECT_EQ(prefab->Name(), name);
            EXPECT_FALSE(prefab->GetComponentsInChildren<Platform::MeshRenderer>(true).empty()) << name;
        }
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    ShippedContent::Release(host);
}

TEST_P(HandSkillsContentTest, TakenTheSkillHitsAnEnemyNearTheHeroAndEveryUpgradeResolves) {
    LevelManager* level = StartedLevel();
    SkillBase* skill = SkillOf(*level);
    ASSERT_NE(skill, nullptr);
    Enemy* enemy = EnemyNear(*level, {0, 0, 3});
    ASSERT_NE(enemy, nullptr);
    float dealt = 0;
    // The handler holds references to locals of this test, so it is unsubscribed right after the
    // play and before they go out of scope. Hits by other skills are filtered out, which keeps the
    // sum to what this skill dealt.
    Platform::EventToken token = SkillDamage::OnHit().Subscribe([&](const SkillDamage::Hit& hit) {
        if (hit.skill == skill) {
            dealt += hit.dealt;
        }
    });
    Platform::LogCapture log;
    skill->Activate();
    Play(2.5);
    SkillDamage::OnHit().Unsubscribe(token);
    EXPECT_GT(dealt, 0) << "the first level attacks";
    EXPECT_LT(enemy->Health()->CurrentHealth(), enemy->Health()->MaxHealth());
    // Ends only when LevelUp brings the skill to its maximum. The log capture opened before
    // Activate is still running here, so an upgrade that logs an error or a warning fails the
    // test.
    while (!skill->IsMaxLevel()) {
        skill->LevelUp();
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);
}

TEST_P(HandSkillsContentTest, AHeroThatDiesMidThrowLeavesARestartThatBuildsTheSkillAnew) {
    LevelManager* level = StartedLevel();
    SkillBase* skill = SkillOf(*level);
    ASSERT_NE(skill, nullptr);
    EnemyNear(*level, {0, 0, 3});
    skill->Activate();
    // Only 24 frames after activation, so that the hero dies while the attack is still under way.
    Play(0.4);
    Platform::LogCapture log;
    level->Player()->Health()->TakeDamage(1e6f);
    // No frame runs between the blow and this check: the death itself must switch the skill off.
    EXPECT_FALSE(skill->IsActive());
    Play(2);
    // The reference turns false once the old level is destroyed, which a plain pointer could not
    // tell. The loop below gives the restart up to 30 frames, half a second of play, and stops as
    // soon as the old level is gone.
    Platform::Ref<LevelManager> oldLevel = level;
    level->Restart();
    for (int i = 0; i < 30 && oldLevel; ++i) {
        _host.Frame(1.0 / 60);
    }
    // Must hold before StartedLevel asks for the instance again; otherwise the checks below could
    // run on the old level and prove nothing about the new one.
    ASSERT_FALSE(oldLevel);
    LevelManager* next = StartedLevel();
    ASSERT_NE(next, nullptr);
    SkillBase* again = SkillOf(*next);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Level(), 0);
    EXPECT_FALSE(again->IsActive());
    EnemyNear(*next, {0, 0, 3});
    again->Activate();
    Play(3);
    // The capture began before the killing blow, so this covers the death, the restart and the
    // second run of the skill together.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Skills, HandSkillsContentTest,
    ::testing::Values(HandSkillCase{"Shield", "Skills/LeftHand/ShieldbearerShield",
                                    SkillInfo::EHero::CaptainShieldbearer, SkillInfo::EPartOfBody::LeftHand},
                      HandSkillCase{"Hammer", "Skills/RightHand/SnoreHammer", SkillInfo::EHero::Snore,
                                    SkillInfo::EPartOfBody::RightHand}),
    [](const ::testing::TestParamInfo<HandSkillCase>& testInfo) { return testInfo.param.name; });

} // namespace
