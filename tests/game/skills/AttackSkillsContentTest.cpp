// The hero's aura, beam and orbit skills as shipped: where they sit, what each upgrade
// says against what it does, and a fresh enemy killed by each first level in the game
// scene.
#include "game/player/PlayerStats.h"
#include "game/skills/AuraDamage.h"
#include "game/skills/DamageOnTargetSkill.h"
#include "game/skills/IDamagableSkill.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/RotatePartsAroundSkill.h"
#include "game/skills/SkillsGroup.h"
#include "tests/game/GameTestKit.h"
#include "tests/game/skills/ShippedSkillLevel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

using namespace Game;
using SkillTest::ShippedSkillLevel;

namespace {

// One row for each skill under test. The path finds the skill in the loaded level, and the name
// becomes the test's suffix.
struct ShippedCase {
    const char* name;
    const char* path;
    SkillInfo::EHero hero;
    SkillInfo::EPartOfBody part;
    glm::vec3 enemy; // where a fresh enemy meets the first level, in the hero's frame
};

// What the shipped skill's numbers are, whatever its class.
struct Numbers {
    // Values a skill does not have stay zero before and after an upgrade, so their difference is
    // zero, just like a change the text does not mention.
    float damage = 0;
    float interval = 0;
    float duration = 0;
    int parts = 0;
    int armor = 0;
    float miss = 0;

    static Numbers Of(SkillBase& skill, const PlayerStats& stats) {
        Numbers n;
        // A cast to a reference throws when the skill deals no damage, so such a skill fails the
        // test instead of reading as zero. The pointer casts below give null and leave their
        // fields alone.
        n.damage = dynamic_cast<IDamagableSkill&>(skill).CurrentDamage();
        if (auto* waits = dynamic_cast<IIntervalSkill*>(&skill)) {
            n.interval = waits->CurrentInterval();
        }
        if (auto* orbit = dynamic_cast<RotatePartsAroundSkill*>(&skill)) {
            n.duration = orbit->CurrentDuraction();
            for (auto& part :
                 GameTest::Field<std::vector<Platform::Ref<Platform::SceneObject>>>(*orbit, "_parts")) {
                // Counts the parts switched on, not the length of the list, so an upgrade that
                // adds a blade shows up as one more active part.
                n.parts += part->ActiveSelf() ? 1 : 0;
            }
        }
        // Armor and miss chance come from the hero's stats, because an upgrade can change the hero
        // as well as the skill.
        n.armor = stats.Armor();
        n.miss = stats.Miss();
        return n;
    }
};

// The change an upgrade's text promises: "+40 damage per second", "-0.5 s between
// spins", "+1 blade", "+1 s of orbit", "+2 armor", "+5% miss chance".
Numbers Promised(const std::string& text) {
    // A kind of change that the text leaves out stays zero, so an upgrade that alters something
    // unannounced fails the comparison.
    Numbers n;
    std::smatch m;
    auto number = [&](const char* pattern, auto& into) {
        if (std::regex_search(text, m, std::regex(pattern))) {
            // The captured group keeps its sign: "-0.5 s between" gives -0.5 and "+1 blade" gives
            // 1. The reference has to be stripped from the type before the cast, which turns the
            // parsed float into an int for parts and armor.
            into = static_cast<std::remove_reference_t<decltype(into)>>(std::stof(m[1].str()));
        }
    };
    // The words after the number tell the kinds apart, as with "s between" and "s of" below. A
    // sign is required, so a plain amount is not taken for a change.
    number(R"(([+-][0-9.]+) damage per)", n.damage);
    number(R"(([+-][0-9.]+) s between)", n.interval);
    number(R"(([+-][0-9.]+) s of)", n.duration);
    number(R"(([+-][0-9]+) (?:orb|blade))", n.parts);
    number(R"(([+-][0-9]+) armor)", n.armor);
    number(R"(([+-][0-9.]+)% miss)", n.miss);
    return n;
}

class ShippedSkills : public ::testing::TestWithParam<ShippedCase> {
protected:
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    // The assets have to be in place before the level loads, and the skill can be looked up only
    // in a loaded level.
    void SetUp() override {
        ShippedContent::UseAssets();
        shipped.Load(_host);
        skill = shipped.Skill(GetParam().path);
        ASSERT_NE(skill, nullptr) << GetParam().path;
    }
    // Runs while the host is still alive, since the fixture's members are destroyed after
    // TearDown.
    void TearDown() override { ShippedContent::Release(_host); }

    // Exists before SetUp, so errors logged while the level loads count against the test too.
    Platform::LogCapture _log;
    Platform::SceneHost _host;
    Platform::PhysicsWorld _world;
    Platform::NavigationWorld _navigation;
    ShippedSkillLevel shipped;
    SkillBase* skill = nullptr;
};

TEST_P(ShippedSkills, SitsInItsGroupWaitingWithItsPictureFarFromTheArena) {
    const ShippedCase& c = GetParam();
    EXPECT_FALSE(skill->IsActive());
    EXPECT_EQ(skill->Info().Name(), c.hero);
    EXPECT_EQ(skill->Info().PartOfBody(), c.part);
    auto* group = skill->GetTransform()->Parent()->GetSceneObject()->GetComponent<SkillsGroup>();
    ASSERT_NE(group, nullptr);
    bool listed = false;
    for (auto& s : GameTest::Field<std::vector<Platform::Ref<SkillBase>>>(*group, "_skills")) {
        // Being a child of the group is not enough: the skill must also be in the list the group
        // keeps.
        listed = listed || s.Get() == skill;
    }
    EXPECT_TRUE(listed) << "the group offers it";
    EXPECT_GE(skill->LevelUps().size(), 5u);
    EXPECT_LE(skill->LevelUps().size(), 8u);
    ASSERT_NE(skill->ObjectForScreenshot(), nullptr);
    ASSERT_NE(skill->ScreenshorCameraPoint(), nullptr);
    EXPECT_FALSE(skill->ObjectForScreenshot()->ActiveSelf());
    glm::vec3 picture = skill->ObjectForScreenshot()->GetTransform()->Position();
    glm::vec3 lens = skill->ScreenshorCameraPoint()->Position();
    // Measured from the hero's height rather than from zero, so the picture stays 60 units above
    // wherever the hero stands.
    EXPECT_NEAR(picture.y - shipped.hero->GetTransform()->Position().y, 60, 1e-3f);
    EXPECT_NEAR(glm::length(lens - picture), 4.2f, 1e-3f);
}

TEST_P(ShippedSkills, EachUpgradeDoesWhatItsTextSays) {
    const PlayerStats& stats = *shipped.hero->Stats();
    // The list includes the first level: with five entries the loop activates once and levels up
    // four times, which must end exactly at the maximum.
    for (size_t i = 0; i < skill->LevelUps().size(); ++i) {
        // Read before the step is taken, because the description speaks of the level about to
        // come.
        std::string text = skill->GetDescription();
        ASSERT_FALSE(text.empty()) << "entry " << i;
        Numbers before = Numbers::Of(*skill, stats);
        if (i == 0) {
            skill->Activate();
        } else {
            skill->LevelUp();
        }
        Numbers after = Numbers::Of(*skill, stats);
        // The first text states an amount instead of a change, so the damage is looked up in it as
        // a whole number: 40 is searched for as "40 damage per".
        if (i == 0) {
            // The first level names the damage it starts with.
            EXPECT_NE(text.find(std::to_string(static_cast<int>(after.damage)) + " damage per"),
                      std::string::npos)
                << text;
            continue;
        }
        Numbers promised = Promised(text);
        // If damage goes from 50 to 90, the text has to say "+40 damage per". The lines below hold
        // the other values to the same rule, including those the text is silent about.
        EXPECT_FLOAT_EQ(after.damage - before.damage, promised.damage) << text;
        EXPECT_FLOAT_EQ(after.interval - before.interval, promised.interval) << text;
        EXPECT_FLOAT_EQ(after.duration - before.duration, promised.duration) << text;
        EXPECT_EQ(after.parts - before.parts, promised.parts) << text;
        EXPECT_EQ(after.armor - before.armor, promised.armor) << text;
        EXPECT_FLOAT_EQ(after.miss - before.miss, promised.miss) << text;
    }
    EXPECT_TRUE(skill->IsMaxLevel());
    EXPECT_EQ(_log.Count(Platform::LogLevel::Error), 0);
}

TEST_P(ShippedSkills, TheFirstLevelKillsAFreshEnemyWithinTwoSeconds) {
    skill->Activate();
    // The skill gets a moment to start before the enemy arrives, so the two seconds measure its
    // attack.
    shipped.Play(0.1);
    Enemy* enemy = shipped.EnemyAt(GetParam().enemy);
    float fresh = enemy->Health()->CurrentHealth();
    // The time limit rests on this: killing 100 health in two seconds takes an average of 50
    // damage per second.
    ASSERT_FLOAT_EQ(fresh, 100);
    shipped.Play(2);
    // Kills are kept by skill, so the death must be credited to this one.
    EXPECT_EQ(shipped.kills[skill], 1) << "dealt " << shipped.dealt[skill];
    EXPECT_TRUE(enemy->Health()->IsDead());
    for (const std::string& e : _log.Messages(Platform::LogLevel::Error)) {
        ADD_FAILURE() << e;
    }
}

// The beam is tried at 7 units along z and half a unit to the side; the aura, orbs and blades get
// an enemy within 3 units.
INSTANTIATE_TEST_SUITE_P(Roster, ShippedSkills,
                         ::testing::Values(ShippedCase{"CyklopBeam",
                                                       "Skills/Head/CyklopBeam",
                                                       SkillInfo::EHero::Cyklop,
                                                       SkillInfo::EPartOfBody::Head,
                                                       {0.5f, 0, 7}},
                                           ShippedCase{"HumanScorchAura",
                                                       "Skills/Torso/HumanScorchAura",
                                                       SkillInfo::EHero::HumanScorch,
                                                       SkillInfo::EPartOfBody::Torso,
                                                       {0, 0, 2}},
                                           ShippedCase{"DoctorStrangerOrbs",
                                                       "Skills/Torso/DoctorStrangerOrbs",
                                                       SkillInfo::EHero::DoctorStranger,
                                                       SkillInfo::EPartOfBody::Torso,
                                                       {0, 0, 2.75f}},
                                           ShippedCase{"LightsableBlades",
                                                       "Skills/RightHand/LightsableBlades",
                                                       SkillInfo::EHero::Lightsable,
                                                       SkillInfo::EPartOfBody::RightHand,
                                                       {0, 0, 2}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
