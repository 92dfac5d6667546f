/*
 * Checks how the damage that skills deal turns into journal lines. Each test deals hits through
 * Game::SkillDamage::Deal, lets the level play on so that the journal writes what it has gathered,
 * and then reads the lines that the fixture caught from JournalLine::OnWritten. Hits are gathered
 * per skill and come out as at most one "skillAttack" line a second, while a death gives an
 * "enemyKilled" line. Destroying the journal writes whatever is still gathered.
 */
#include "SkillJournal.h"
#include "JournalLine.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillDamage.h"
#include "tests/game/enemies/EnemyFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Game::SkillInfo;

// A level with enemies and skills that hit them through the damage relay, as the real
// skills do, with the journal's skill lines collected.
class SkillLines : public EnemyTest::EnemyFixture {
protected:
    void SetUp() override {
        Build();
        StartPlaying();
        _journal = std::make_unique<SkillJournal>(_host);
        // The handler captures this, so the token is kept for TearDown; a handler left subscribed
        // would push into a destroyed fixture.
        _token =
            JournalLine::OnWritten().Subscribe([this](const std::string& type, const nlohmann::json& fields) {
                // Lines of other types are dropped, so the counts in the tests concern attacks and
                // kills alone.
                if (type == "skillAttack" || type == "enemyKilled") {
                    nlohmann::json line = fields;
                    line["event"] = type;
                    // This is the moment the line is written, not that of the hits in it, which is
                    // what the once-a-second check needs.
                    line["time"] = Platform::Time::TimeSinceStart();
                    lines.push_back(line);
                }
            });
    }
    // Runs before the members are destroyed, so what a journal still held writes at its end no
    // longer reaches the handler.
    void TearDown() override { JournalLine::OnWritten().Unsubscribe(_token); }

    // The hero and body part are set by field name through GameTest::Field, and the journal lines
    // are later checked against these two values. The tests never delete the skill they get back.
    Game::SkillBase* MakeSkill(SkillInfo::EHero name, SkillInfo::EPartOfBody part) {
        auto* skill = Platform::SceneObject::Create("Skill")->AddComponent<Game::SkillBase>();
        auto& info = GameTest::Field<SkillInfo>(*skill, "Info");
        GameTest::Field<SkillInfo::EHero>(info, "Name") = name;
        GameTest::Field<SkillInfo::EPartOfBody>(info, "PartOfBody") = part;
        return skill;
    }

    // Gives copies in the order of writing, so index 0 is the earliest line and a result stays
    // valid while more lines arrive.
    std::vector<nlohmann::json> Of(const std::string& type) const {
        std::vector<nlohmann::json> found;
        for (const auto& line : lines) {
            if (line["event"] == type) {
                found.push_back(line);
            }
        }
        return found;
    }

    // Held by pointer so that a test can end the journal early and see its last lines.
    std::unique_ptr<SkillJournal> _journal;
    Platform::EventToken _token;
    std::vector<nlohmann::json> lines;
};

} // namespace

TEST_F(SkillLines, ASkillHittingEveryFrameWritesAtMostOneLineASecondWithAllItsHits) {
    Game::SkillBase* aura = MakeSkill(SkillInfo::EHero::HumanScorch, SkillInfo::EPartOfBody::Torso);
    Game::Enemy* a = EnemyAt({2, 0, 0});
    Game::Enemy* b = EnemyAt({-2, 0, 0});
    // 180 frames of 1/60 s make three seconds. Two hits a frame give 360 hits, and at 0.1 each
    // they add up to 36 damage.
    for (int frame = 0; frame < 180; ++frame) {
        Game::SkillDamage::Deal(*aura, *a, 0.1f);
        Game::SkillDamage::Deal(*aura, *b, 0.1f);
        _host.Frame(1.0 / 60);
    }
    // Counted before the reset, to tell the lines paced by the clock from the one written at the
    // end.
    size_t whilePlaying = Of("skillAttack").size();
    _journal.reset(); // what is still gathered is written now
    std::vector<nlohmann::json> attacks = Of("skillAttack");
    // The third second ends right at the last frame, so two lines and three are both accepted.
    ASSERT_GE(whilePlaying, 2u);
    ASSERT_LE(whilePlaying, 3u) << "three seconds, at most a line a second";
    ASSERT_LE(attacks.size(), whilePlaying + 1) << "the end writes the one unfinished second";
    int hits = 0;
    double damage = 0;
    for (size_t i = 0; i < attacks.size(); ++i) {
        EXPECT_EQ(attacks[i]["hero"], "HumanScorch");
        EXPECT_EQ(attacks[i]["part"], "Torso");
        // Targets are different enemies, not hits: a line with many hits on a and b still says 2.
        EXPECT_EQ(attacks[i]["targets"], 2);
        // The line written by the reset may follow sooner than a second, so only gaps between
        // lines written during play are checked. The small allowance absorbs rounding in the
        // summed frame times.
        if (i > 0 && i < whilePlaying) {
            EXPECT_GE(attacks[i]["time"].get<double>() - attacks[i - 1]["time"].get<double>(), 1.0 - 1e-9);
        }
        hits += attacks[i]["hits"].get<int>();
        damage += attacks[i]["damage"].get<double>();
    }
    EXPECT_EQ(hits, 360) << "every hit is in some line";
    EXPECT_NEAR(damage, 36.0, 1e-3);
    EXPECT_TRUE(Of("enemyKilled").empty());
}

TEST_F(SkillLines, TwoSkillsKillingOneEnemyInAFrameWriteOneKillForTheFirst) {
    Game::SkillBase* hammer = MakeSkill(SkillInfo::EHero::Revision, SkillInfo::EPartOfBody::RightHand);
    Game::SkillBase* beam = MakeSkill(SkillInfo::EHero::Cyklop, SkillInfo::EPartOfBody::Head);
    Game::Enemy* enemy = EnemyAt({3, 0, 0});
    float health = enemy->Health()->CurrentHealth();
    // Deal returns the health really taken: a hit of health + 50 gives back health.
    EXPECT_FLOAT_EQ(Game::SkillDamage::Deal(*hammer, *enemy, health + 50), health) << "overkill is no damage";
    EXPECT_EQ(Game::SkillDamage::Deal(*beam, *enemy, 10), 0.0f);
    // Longer than the one second of gathering, so the attack line is written while the journal is
    // still alive.
    Play(1.2);
    std::vector<nlohmann::json> kills = Of("enemyKilled");
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0]["hero"], "Revision");
    EXPECT_EQ(kills[0]["part"], "RightHand");
    EXPECT_EQ(kills[0]["enemy"], enemy->GetSceneObject()->Name());
    std::vector<nlohmann::json> attacks = Of("skillAttack");
    ASSERT_EQ(attacks.size(), 1u) << "the beam's hit on a dead enemy is no attack";
    EXPECT_EQ(attacks[0]["hero"], "Revision");
    EXPECT_FLOAT_EQ(attacks[0]["damage"].get<float>(), health);
}

TEST_F(SkillLines, ProjectileVolleysOfTwoSkillsGetALineEach) {
    Game::SkillBase* shots = MakeSkill(SkillInfo::EHero::Spider, SkillInfo::EPartOfBody::LeftHand);
    Game::SkillBase* shield =
        MakeSkill(SkillInfo::EHero::CaptainShieldbearer, SkillInfo::EPartOfBody::LeftHand);
    Game::Enemy* enemy = EnemyAt({3, 0, 0});
    Game::SkillDamage::Deal(*shots, *enemy, 5);
    Game::SkillDamage::Deal(*shots, *enemy, 5);
    Game::SkillDamage::Deal(*shield, *enemy, 7);
    // 1.5 seconds let both gathered lines out, so the next shot has to start a new one. That makes
    // three lines: the shield with one hit, the shots with two, and the shots again with a single
    // hit of 5.
    Play(1.5);
    Game::SkillDamage::Deal(*shots, *enemy, 5);
    Play(1.5);
    std::vector<nlohmann::json> attacks = Of("skillAttack");
    ASSERT_EQ(attacks.size(), 3u);
    EXPECT_EQ(attacks[0]["hero"], "CaptainShieldbearer") << "lines due in one frame come in name order";
    EXPECT_EQ(attacks[0]["hits"], 1);
    EXPECT_EQ(attacks[1]["hero"], "Spider");
    EXPECT_EQ(attacks[1]["hits"], 2);
    EXPECT_EQ(attacks[1]["targets"], 1);
    EXPECT_EQ(attacks[2]["hero"], "Spider");
    EXPECT_EQ(attacks[2]["damage"], 5.0);
}
