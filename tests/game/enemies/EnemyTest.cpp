/*
 * Checks when an enemy hurts the hero: the rhythm of its punches, the pause during a choice, the
 * end at the hero's death and the enemy's own death and reuse. Enemies are placed by hand beside a
 * hero that stands still, so contact starts and ends exactly when a test says so. Each punch takes
 * 5 from a hero who starts at 100, which lets the health be read as a count of punches. Events of
 * the waves show what health alone cannot.
 */
#include "tests/game/enemies/EnemyFixture.h"

#include <vector>

using namespace EnemyTest;

namespace {

// The hero's health over a run in which an enemy is put against it and taken away again.
struct HitCase {
    const char* name;
    double touchFor;           // seconds of play in contact
    double awayFor;            // then seconds apart
    double againFor;           // then seconds in contact again
    std::vector<float> health; // after each of the three spans
};

class Hits : public EnemyFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Hits, APunchAtOnceThenOneASecondWhileTouchingAndNoneApart) {
    const HitCase& c = GetParam();
    Build();
    StartPlaying();
    Game::Enemy* enemy = EnemyAt({1.0f, 0, 0});
    std::vector<std::pair<float, float>> punches;
    // Subscribed before any time passes, so the very first punch is recorded too.
    waves->OnEnemyHitPlayer.Subscribe([&](Game::Enemy&, float asked, float taken) {
        punches.push_back({asked, taken});
    });
    std::vector<float> health;
    Play(c.touchFor);
    health.push_back(HeroHealth());
    // The enemy was stopped when it was placed, so it stays 10 units away and does not walk back
    // into contact.
    enemy->EnemyControlAI()->SetPosition(hero->GetTransform()->Position() + glm::vec3(10, 0, 0));
    Play(c.awayFor);
    health.push_back(HeroHealth());
    enemy->EnemyControlAI()->SetPosition(hero->GetTransform()->Position() + glm::vec3(1, 0, 0));
    Play(c.againFor);
    health.push_back(HeroHealth());
    // Exact comparison of floats works here because the values are small whole numbers.
    EXPECT_EQ(health, c.health);
    ASSERT_FALSE(punches.empty());
    EXPECT_EQ(punches[0], (std::pair<float, float>{5, 5})) << "asked and taken, no armor";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Hits,
    ::testing::Values(HitCase{"OneFrameOfContactIsAPunch", 0.05, 1, 0.05, {95, 95, 90}},
                      HitCase{"TwoAndAHalfSecondsAreThreePunches", 2.5, 2, 0.05, {85, 85, 80}},
                      // Leaving and coming back restarts the rhythm with an immediate punch.
                      HitCase{"ReturningPunchesAtOnce", 0.5, 0.2, 0.05, {95, 95, 90}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(EnemyFixture, NoPunchDuringTheChoiceAndTheRhythmGoesOnAfterIt) {
    Build();
    StartPlaying();
    EnemyAt({1.0f, 0, 0});
    Play(0.5);
    ASSERT_EQ(HeroHealth(), 95);
    level->OnPlayerLevelUp();
    // Three seconds would be enough for three more punches if the wait kept running.
    Play(3);
    EXPECT_EQ(HeroHealth(), 95) << "the wait stands still while play is paused";
    level->ResumeGameplay();
    // Half a second of the wait had passed before the pause. With 0.4 more it stands at 0.9, and
    // the 0.2 played below takes it past the full second.
    Play(0.4);
    EXPECT_EQ(HeroHealth(), 95) << "the second that was running goes on where it stopped";
    Play(0.2);
    EXPECT_EQ(HeroHealth(), 90);
}

TEST_F(EnemyFixture, PunchesEndWithTheHerosDeath) {
    Build();
    StartPlaying();
    Game::Enemy* enemy = EnemyAt({1.0f, 0, 0});
    Play(0.1);
    ASSERT_TRUE(enemy->IsHitting());
    // Exactly one punch is left, so the next one, due about a second after the first, kills the
    // hero.
    hero->Health()->SetHealth(5);
    Play(1);
    EXPECT_LE(HeroHealth(), 0);
    int punchesAfter = 0;
    // Subscribed only after the death, so any count above zero is a punch against a dead hero.
    waves->OnEnemyHitPlayer.Subscribe([&](Game::Enemy&, float, float) { ++punchesAfter; });
    Play(2);
    EXPECT_EQ(punchesAfter, 0);
    EXPECT_FALSE(enemy->IsHitting());
}

TEST_F(EnemyFixture, ADeadEnemyLiesItsDeathTimeWithoutTouchingThenReturnsAndComesBackFresh) {
    Build();
    StartPlaying();
    Game::Enemy* enemy = EnemyAt({1.0f, 0, 0});
    Play(0.1);
    ASSERT_EQ(HeroHealth(), 95);
    std::vector<std::string> journal;
    waves->OnEnemyDied.Subscribe(
        [&](Game::Enemy& e) { journal.push_back(e.GetSceneObject()->Name() + " died"); });
    waves->OnEnemyVanished.Subscribe(
        [&](Game::Enemy& e) { journal.push_back(e.GetSceneObject()->Name() + " vanished"); });
    // Far more than the enemy's health, so this one call kills it. The checks that follow run
    // without a frame, so the punching, the agent and the colliders must all stop within the call.
    enemy->Health()->TakeDamage(1000);
    EXPECT_FALSE(enemy->IsHitting());
    EXPECT_TRUE(enemy->EnemyControlAI()->Agent()->IsStopped());
    for (auto* c : enemy->GetSceneObject()->GetComponents<Platform::Collider>()) {
        EXPECT_FALSE(c->Enabled()) << "a body lying there neither blocks nor punches";
    }
    // The two spans, 2.9 and then 0.2 seconds, lie on either side of a death time of three
    // seconds. Unchanged health after the first shows that no punch fell while the body lay there.
    Play(2.9);
    EXPECT_TRUE(enemy->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(HeroHealth(), 95);
    EXPECT_EQ(journal.size(), 1u);
    Play(0.2);
    EXPECT_FALSE(enemy->GetSceneObject()->ActiveSelf());
    std::string name = enemy->GetSceneObject()->Name();
    EXPECT_EQ(journal, (std::vector<std::string>{name + " died", name + " vanished"}));

    // The freed enemy is the pool's first free one again: it comes back alive and whole.
    std::vector<Game::Enemy*> reused;
    waves->OnEnemySpawned.Subscribe([&](Game::Enemy& e) { reused.push_back(&e); });
    // A second of play gives the waves time to send out an enemy by themselves.
    Play(1);
    ASSERT_FALSE(reused.empty());
    Game::Enemy* next = reused.front();
    ASSERT_EQ(next, enemy);
    EXPECT_FLOAT_EQ(next->Health()->CurrentHealth(), 100);
    EXPECT_FALSE(next->Health()->IsDead());
    EXPECT_TRUE(next->EnemyControlAI()->IsChasing());
    for (auto* c : next->GetSceneObject()->GetComponents<Platform::Collider>()) {
        EXPECT_TRUE(c->Enabled());
    }
    next->Health()->TakeDamage(1000);
    // The entries are died, vanished and died again. The second death is reported at once, and its
    // vanishing would come only after another death time.
    EXPECT_EQ(journal.size(), 3u) << "a reused enemy dies again";
}

} // namespace
