// A skill's level-ups: entry k runs when the level goes from k to k + 1, its upgrades
// reach the running level's hero, and a finished skill keeps counting without running
// anything.
#include "game/skills/SkillBase.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStats.h"
#include "game/skills/GameSkillsTypes.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "tests/game/GameTestKit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Game;

namespace {

// One authored callback in a test table: the method to call on the skill and its number. The
// number is a double so whole and fractional upgrades fit one type; MakeSkill converts it where a
// method needs an integer.
struct Call {
    const char* method;
    double arg;
};

// gtest builds a new fixture for each test, so no skill or level carries over. StartLevel is a
// separate call rather than part of SetUp because some tests need a skill with no hero around.
class SkillBaseTest : public ::testing::Test {
protected:
    // StatUpgrade inherits this, and gtest runs it once per suite, so Register has to accept a
    // second call in the same process.
    static void SetUpTestSuite() { GameSkillsTypes::Register(); }

    void StartLevel() {
        _level = GameTest::MakeLevel(GameTest::MakeHeroTemplate(), {GameTest::MakePoint("Spawn", {0, 0, 0})});
        // ASSERT macros return from the function they stand in, so this helper has to return void.
        ASSERT_NE(_level->Player(), nullptr);
    }

    // A skill, inactive as authored, with one entry per list of calls on itself.
    SkillBase* MakeSkill(const std::vector<std::vector<Call>>& entries) {
        Platform::SceneObject* object = Platform::SceneObject::Create("Skill");
        object->SetActive(false);
        auto* skill = object->AddComponent<SkillBase>();
        // The reference matters: the entries added below go into the skill's own list, where a
        // copy would leave the skill empty.
        auto& list = GameTest::Field<std::vector<SkillBase::LevelUpActions>>(*skill, "_levelUpActions");
        for (size_t i = 0; i < entries.size(); ++i) {
            SkillBase::LevelUpActions& entry = list.emplace_back();
            // Numbered by index, so a test can tell from GetDescription which entry comes next.
            GameTest::Field<std::string>(entry, "Description") = "entry " + std::to_string(i);
            auto& actions = GameTest::Field<Platform::Callbacks>(entry, "Actions");
            for (const Call& call : entries[i]) {
                // The stored type follows the method: an amount of 3 is kept as the integer 3 for
                // armor and as the double 3.0 for miss and move speed.
                Platform::CallbackArg arg = call.arg;
                if (std::string(call.method) == "AddArmorForPlayer") {
                    arg = static_cast<long long>(call.arg);
                }
                actions.AddEntry({Platform::Ref<Platform::Object>(object), "SkillBase", call.method, {arg}});
            }
        }
        return skill;
    }

    // Dereferences the level and its player unchecked, so StartLevel must have run first.
    PlayerStats& Stats() { return *_level->Player()->Stats(); }

    Platform::SceneHost _host;
    LevelManager* _level = nullptr;
};

TEST_F(SkillBaseTest, EachLevelUpRunsTheEntryOfTheLevelItLeaves) {
    StartLevel();
    // Each amount fills its own decimal digit, so the armor total shows which entries ran and how
    // often.
    SkillBase* skill =
        MakeSkill({{{"AddArmorForPlayer", 1}}, {{"AddArmorForPlayer", 10}}, {{"AddArmorForPlayer", 100}}});
    EXPECT_FALSE(skill->IsActive());
    EXPECT_EQ(skill->GetDescription(), "entry 0");

    skill->Activate();
    EXPECT_TRUE(skill->IsActive());
    EXPECT_EQ(skill->Level(), 1);
    EXPECT_EQ(Stats().Armor(), 1) << "activation runs entry 0 at once";
    EXPECT_EQ(skill->GetDescription(), "entry 1") << "the next offer shows the next upgrade";

    // Levels 2 and 3 run entries 1 and 2: 1 + 10 + 100 = 111. Level 3 equals the number of
    // entries, so no description is left.
    skill->LevelUp();
    skill->LevelUp();
    EXPECT_EQ(Stats().Armor(), 111);
    EXPECT_TRUE(skill->IsMaxLevel());
    EXPECT_EQ(skill->GetDescription(), "");

    skill->LevelUp();
    EXPECT_EQ(skill->Level(), 4) << "past the last entry the level still rises";
    EXPECT_EQ(Stats().Armor(), 111) << "and nothing runs";
}

// One entry's calls and the hero's stats expected afterwards. The expected miss includes the 20
// the test adds first, so a case that leaves miss alone expects 20.
struct StatCase {
    const char* name;
    std::vector<Call> calls;
    int armor;
    float miss;
    float moveSpeed;
};

class StatUpgrade : public SkillBaseTest, public ::testing::WithParamInterface<StatCase> {};

TEST_P(StatUpgrade, AnEntryRaisesTheHerosStats) {
    StartLevel();
    int missEvents = 0;
    Stats().OnMissCountChanged.Subscribe([&] { ++missEvents; });
    // Starting at 20 gives both clamps something to cut: 20 + 150 stops at 100 and 20 - 50 stops
    // at 0.
    Stats().AddMiss(20);
    // Drops whatever the starting 20 announced, so only the entry's own calls are counted.
    missEvents = 0;
    MakeSkill({GetParam().calls})->Activate();
    EXPECT_EQ(Stats().Armor(), GetParam().armor);
    EXPECT_FLOAT_EQ(Stats().Miss(), GetParam().miss);
    EXPECT_FLOAT_EQ(Stats().MoveSpeed(), GetParam().moveSpeed);
    int missCalls = 0;
    // The expected number of events comes from the case's own calls, so a new row needs no extra
    // column.
    for (const Call& c : GetParam().calls) {
        missCalls += std::string(c.method) == "AddMissForPlayer" ? 1 : 0;
    }
    EXPECT_EQ(missEvents, missCalls) << "every miss upgrade is announced, clamped or not";
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatUpgrade,
    ::testing::Values(StatCase{"Armor", {{"AddArmorForPlayer", 3}}, 3, 20, 0},
                      StatCase{"MissClampsAtHundred", {{"AddMissForPlayer", 150}}, 0, 100, 0},
                      StatCase{"MissClampsAtZero", {{"AddMissForPlayer", -50}}, 0, 0, 0},
                      StatCase{"MoveSpeed", {{"AddMoveSpeedForPlayer", 12.5}}, 0, 20, 12.5f},
                      StatCase{
                          "SeveralCallsInOrder",
                          {{"AddArmorForPlayer", 2}, {"AddMissForPlayer", 5}, {"AddMoveSpeedForPlayer", -5}},
                          2,
                          25,
                          -5},
                      StatCase{"AnEmptyEntryIsSkipped", {}, 0, 20, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// With no entries, level 0 is already the maximum, yet activation still raises the level to 1.
TEST_F(SkillBaseTest, ASkillWithoutEntriesIsFinishedFromTheStart) {
    SkillBase* skill = MakeSkill({});
    EXPECT_TRUE(skill->IsMaxLevel());
    EXPECT_EQ(skill->GetDescription(), "");
    skill->Activate();
    EXPECT_EQ(skill->Level(), 1);
}

TEST_F(SkillBaseTest, AnUpgradeWithNoHeroSaysSoAndStillLevelsUp) {
    // StartLevel is left out, so both calls find no hero. Two errors show that the second call
    // still runs after the first has failed.
    SkillBase* skill = MakeSkill({{{"AddArmorForPlayer", 3}, {"AddMoveSpeedForPlayer", 5}}});
    Platform::LogCapture log;
    skill->Activate();
    EXPECT_EQ(skill->Level(), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2);
}

TEST_F(SkillBaseTest, ActivationIsAnnouncedAfterTheFirstLevel) {
    SkillBase* skill = MakeSkill({{}, {}});
    std::vector<int> levels;
    // The handler notes the level at the moment of the event. A single 1 proves that it fires
    // after the level has risen and does not fire again on LevelUp.
    skill->OnActivated.Subscribe([&] { levels.push_back(skill->Level()); });
    skill->Activate();
    skill->LevelUp();
    EXPECT_EQ(levels, std::vector<int>{1});
}

} // namespace
