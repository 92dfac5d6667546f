// The hit relay: what it reports must match what the enemy's health really lost, and an
// enemy hit by two skills in one frame dies once and is one skill's kill.
#include "game/skills/SkillDamage.h"
#include "game/player/BaseHealth.h"
#include "game/skills/SkillBase.h"
#include "tests/game/enemies/EnemyFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class SkillDamageTest : public EnemyTest::EnemyFixture {
protected:
    void SetUp() override {
        Build();
        StartPlaying();
        _token = Game::SkillDamage::OnHit().Subscribe(
            [this](const Game::SkillDamage::Hit& hit) { hits.push_back(hit); });
        first = Platform::SceneObject::Create("First")->AddComponent<Game::SkillBase>();
        second = Platform::SceneObject::Create("Second")->AddComponent<Game::SkillBase>();
    }
    void TearDown() override { Game::SkillDamage::OnHit().Unsubscribe(_token); }

    std::vector<Game::SkillDamage::Hit> hits;
    Game::SkillBase* first = nullptr;
    Game::SkillBase* second = nullptr;

private:
    Platform::EventToken _token;
};

TEST_F(SkillDamageTest, ReportsWhatTheHealthLostAndOnlyTheKillingHitAsAKill) {
    struct Case {
        float health;
        float amount;
        float dealt;
        bool killed;
    };
    const Case cases[] = {
        {100, 30, 30, false},  // an ordinary hit
        {100, 100, 100, true}, // exactly empty kills
        {40, 100, 40, true},   // overkill counts only what was there
        {100, 0, 0, false},    // a zero hit is reported, changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << " hit by " << c.amount);
        hits.clear();
        Game::Enemy* enemy = EnemyAt({0, 0, 6});
        enemy->Health()->SetHealth(c.health);
        EXPECT_FLOAT_EQ(Game::SkillDamage::Deal(*first, *enemy, c.amount), c.dealt);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].skill, first);
        EXPECT_EQ(hits[0].enemy, enemy);
        EXPECT_FLOAT_EQ(hits[0].asked, c.amount);
        EXPECT_FLOAT_EQ(hits[0].dealt, c.dealt);
        EXPECT_EQ(hits[0].killed, c.killed);
    }
}

TEST_F(SkillDamageTest, TwoSkillsKillingInOneFrameMakeOneDeathAndOneKill) {
    Game::Enemy* enemy = EnemyAt({0, 0, 6});
    int deaths = 0;
    enemy->OnDied.Subscribe([&deaths] { ++deaths; });

    Game::SkillDamage::Deal(*first, *enemy, 500);
    EXPECT_FLOAT_EQ(Game::SkillDamage::Deal(*second, *enemy, 500), 0);

    EXPECT_EQ(deaths, 1);
    ASSERT_EQ(hits.size(), 1u) << "a hit on the dead is not reported";
    EXPECT_EQ(hits[0].skill, first);
    EXPECT_TRUE(hits[0].killed);
}

} // namespace
