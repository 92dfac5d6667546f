// The aura burns what stands inside its volume at its rate per second, only in play,
// and lets go of the dead.
#include "game/skills/AuraDamage.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/skills/SkillLevelFixture.h"

#include <gtest/gtest.h>
#include <string>

using namespace SkillTest;

namespace {

constexpr float Reach = 2.5f;

class AuraFixture : public SkillLevelFixture {
protected:
    Game::AuraDamage* MakeAura(float baseDamage = Game::AuraDamage::DefaultDamagePerSecond) {
        Platform::SceneObject* o = HeldAtHero("Aura");
        auto* volume = o->AddComponent<Platform::SphereCollider>();
        volume->SetIsTrigger(true);
        volume->SetRadius(Reach);
        auto* aura = o->AddComponent<Game::AuraDamage>();
        GameTest::Field<float>(*aura, "_baseDamagePerSecond") = baseDamage;
        o->Release();
        return aura;
    }
};

struct BurnCase {
    const char* name;
    glm::vec3 offset;
    float increase; // IncreaseDamage before the second of play
    bool choosing;  // the second is spent in the upgrade choice
    float lost;     // health the enemy loses in that second
};

class AuraBurns : public AuraFixture, public ::testing::WithParamInterface<BurnCase> {};

TEST_P(AuraBurns, OneSecondInsideCostsTheRatePerSecond) {
    const BurnCase& c = GetParam();
    Game::AuraDamage* aura = MakeAura();
    Game::Enemy* enemy = EnemyAt(c.offset);
    Play(0.1);
    float before = Health(enemy);
    if (c.increase != 0) {
        aura->IncreaseDamage(c.increase);
    }
    if (c.choosing) {
        level->OnPlayerLevelUp();
    }
    Play(1);
    EXPECT_NEAR(before - Health(enemy), c.lost, 0.5f);
    EXPECT_FLOAT_EQ(aura->CurrentDamage(), Game::AuraDamage::DefaultDamagePerSecond + c.increase);
}

INSTANTIATE_TEST_SUITE_P(Cases, AuraBurns,
                         ::testing::Values(BurnCase{"InsideAtTheBaseRate", {1.5f, 0, 0}, 0, false, 40},
                                           BurnCase{"PlusTenMakesFifty", {1.5f, 0, 0}, 10, false, 50},
                                           // Its trigger reaches in but its body does not: the standard enemy
                                           // is burnt once for each once the aura says.
                                           BurnCase{"OnlyTheBodyCounts", {Reach + 0.6f, 0, 0}, 0, false, 0},
                                           BurnCase{"OutsideIsUntouched", {6, 0, 0}, 0, false, 0},
                                           BurnCase{"NothingDuringTheChoice", {1.5f, 0, 0}, 0, true, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AuraFixture, TheDeadAreDroppedAndNotHitAgainAndTheLivingGoOn) {
    Game::AuraDamage* aura = MakeAura();
    Game::Enemy* doomed = EnemyAt({1, 0, 0});
    Game::Enemy* other = EnemyAt({-1, 0, 0});
    Play(0.1);
    ASSERT_EQ(aura->EnemiesInAura().size(), 2u);
    doomed->Health()->TakeDamage(1000);
    int hitsAtDeath = HitsOn(doomed);
    float otherBefore = Health(other);
    Play(0.5);
    EXPECT_EQ(HitsOn(doomed), hitsAtDeath);
    ASSERT_EQ(aura->EnemiesInAura().size(), 1u);
    EXPECT_EQ(aura->EnemiesInAura()[0].Get(), other);
    EXPECT_NEAR(otherBefore - Health(other), 20, 0.5f);
}

TEST_F(AuraFixture, LeavingEndsTheBurnAndComingBackStartsItAgain) {
    Game::AuraDamage* aura = MakeAura();
    Game::Enemy* enemy = EnemyAt({1, 0, 0});
    Play(0.5);
    enemy->EnemyControlAI()->SetPosition(hero->GetTransform()->Position() + glm::vec3(8, 0, 0));
    Play(0.1);
    EXPECT_TRUE(aura->EnemiesInAura().empty());
    float away = Health(enemy);
    Play(1);
    EXPECT_EQ(Health(enemy), away);
    enemy->EnemyControlAI()->SetPosition(hero->GetTransform()->Position() + glm::vec3(1, 0, 0));
    Play(0.5);
    EXPECT_LT(Health(enemy), away);
}

// Burning a crowd every frame must not pin the camera at the start of its shake.
TEST_F(AuraFixture, TheHitShakeRestartsAtMostTenTimesASecondUnderTheAura) {
    MakeAura(1);
    EnemyAt({1, 0, 0});
    EnemyAt({-1, 0, 0});
    EnemyAt({0, 0, 1});
    Play(0.1);
    int before = enemyShakes;
    Play(2);
    EXPECT_GE(enemyShakes - before, 15);
    EXPECT_LE(enemyShakes - before, 21);
}

// The hero's death takes the skill's object out of the hierarchy, and with it the routine.
TEST_F(AuraFixture, AnInactiveAuraBurnsNothingAndAPooledEnemyIsNotTouched) {
    Game::AuraDamage* aura = MakeAura();
    Game::Enemy* enemy = EnemyAt({1, 0, 0});
    Play(0.2);
    aura->GetSceneObject()->SetActive(false);
    float atDeath = Health(enemy);
    Play(1);
    EXPECT_EQ(Health(enemy), atDeath);

    aura->GetSceneObject()->SetActive(true);
    Play(0.2);
    // Sent back to its pool mid-burn: gone from the world, so gone from the aura.
    enemy->GetSceneObject()->SetActive(false);
    int hits = HitsOn(enemy);
    Play(0.5);
    EXPECT_EQ(HitsOn(enemy), hits);
    EXPECT_TRUE(aura->EnemiesInAura().empty());
}

} // namespace
