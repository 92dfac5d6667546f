/*
 * Steps the enemy waves, their pool and the random draw of spawn points through simulated play.
 * Each test calls Build first, with a ground size where the navigation mesh matters, and then uses
 * the waves, hero and level it leaves in the fixture. Spawn counters subscribe before the level
 * starts, because the first enemy comes on entering Gameplay. Play then advances time, so an
 * expected count is that first enemy plus one for each full second played.
 */
#include "game/enemies/SpawnRing.h"
#include "tests/game/enemies/EnemyFixture.h"

#include <cmath>
#include <set>
#include <vector>

using namespace EnemyTest;
using Platform::LogLevel;

namespace {

// Height is left out, so uneven ground does not change a distance measured against the ring.
float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

struct CadenceCase {
    const char* name;
    double seconds; // of play after the first choice
    // Counts the enemy at time zero: 10.5 s give 1 + 10 = 11, and 45 s give 46.
    size_t spawned;
    int powerUpLevel;
    // In these cases health grows by 20 per level on a base of 100, so level 2 gives 140, not a
    // compounded 144.
    float lastHealth;
};

class Cadence : public EnemyFixture, public ::testing::WithParamInterface<CadenceCase> {};

TEST_P(Cadence, OneEnemyASecondWithTheHealthOfItsPowerUpLevel) {
    const CadenceCase& c = GetParam();
    Build();
    std::vector<float> healths;
    waves->OnEnemySpawned.Subscribe([&](Game::Enemy& e) { healths.push_back(e.Health()->MaxHealth()); });
    hero->Health()->SetHealth(1e6f); // the horde reaching it must not end the level
    StartPlaying();
    Play(c.seconds);
    // This has to be an ASSERT: back() and front() below are undefined on an empty vector.
    ASSERT_EQ(healths.size(), c.spawned);
    EXPECT_EQ(waves->PowerUpLevel(), c.powerUpLevel);
    EXPECT_FLOAT_EQ(healths.back(), c.lastHealth);
    EXPECT_FLOAT_EQ(healths.front(), 100) << "enemies spawned earlier keep their health";
}

// The rows put the first power-up after 10.5 s and no later than 45 s, and the second between 45 s
// and 61 s. The enemy that spawns on the last second must already carry the new health.
INSTANTIATE_TEST_SUITE_P(Cases, Cadence,
                         ::testing::Values(CadenceCase{"AtTheStart", 0, 1, 0, 100},
                                           CadenceCase{"TenAndAHalfSeconds", 10.5, 11, 0, 100},
                                           CadenceCase{"FirstPowerUp", 45, 46, 1, 120},
                                           CadenceCase{"SecondPowerUp", 61, 62, 2, 140}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(EnemyFixture, TheChoicePausesTheWavesAndASecondGameplayStartsNoSecondWave) {
    Build();
    int spawned = 0;
    waves->OnEnemySpawned.Subscribe([&](Game::Enemy&) { ++spawned; });
    level->StartLevel();
    EXPECT_EQ(spawned, 1) << "the first enemy comes as the level enters Gameplay";
    Play(5);
    EXPECT_EQ(spawned, 1) << "nothing spawns while the first choice pauses play";
    level->ResumeGameplay();
    level->OnPlayerLevelUp();
    level->ResumeGameplay();
    // Seconds 1, 2 and 3 add three enemies to the first one, making 4. A second wave started by
    // the repeated entry into Gameplay would push the count higher.
    Play(3.5);
    EXPECT_EQ(spawned, 4);
}

TEST_F(EnemyFixture, EnemiesIgnoreEachOtherAndTheHerosRagdollInPhysics) {
    Build();
    EXPECT_TRUE(_physics.GetIgnoreLayerCollision(EnemyLayer, EnemyLayer));
    EXPECT_TRUE(_physics.GetIgnoreLayerCollision(8, EnemyLayer));
    EXPECT_FALSE(_physics.GetIgnoreLayerCollision(0, EnemyLayer)) << "the hero still touches them";
    ASSERT_NE(waves->Pool(), nullptr);
    // The pool is filled ahead of play: its enemies exist after Build, but none is active until a
    // wave takes it.
    EXPECT_EQ(waves->Pool()->Pool().size(), size_t(Game::EnemiesController::InitialEnemies));
    EXPECT_TRUE(waves->Pool()->GetActiveElements().empty());
}

TEST_F(EnemyFixture, SpawnedEnemiesLandOnTheRingAndChaseTheHero) {
    Build();
    StartPlaying();
    Play(2);
    std::vector<Game::Enemy*> enemies = waves->Pool()->GetActiveElements();
    // The three come at 0, 1 and 2 s, so Play(2) ends on the third spawn.
    ASSERT_EQ(enemies.size(), 3u);
    glm::vec3 center = hero->GetTransform()->Position();
    std::vector<float> before;
    for (Game::Enemy* e : enemies) {
        before.push_back(FlatDistance(e->GetTransform()->Position(), center));
        EXPECT_TRUE(e->EnemyControlAI()->IsChasing());
    }
    Play(1);
    // Index 0 is taken as the first spawned, so this relies on the active list keeping spawn
    // order. It must come more than 2 units closer within the second.
    EXPECT_LT(FlatDistance(enemies[0]->GetTransform()->Position(), center), before[0] - 2)
        << "the oldest enemy walks at its chase speed towards the hero";
}

// Where the ring lies against the mesh decides whether a draw can succeed at all.
struct RingCase {
    const char* name;
    // Side of a square centred on the origin: 240 reaches 120 along each axis, so a ring of 90
    // around the centre fits.
    float groundSize; // 0: no mesh
    glm::vec3 center;
    float minDistance;
    float maxDistance;
    bool found;
};

class Ring : public EnemyFixture, public ::testing::WithParamInterface<RingCase> {};

TEST_P(Ring, ADrawIsOnTheRingOrNothingAfterBoundedTries) {
    const RingCase& c = GetParam();
    Build(c.groundSize);
    // Draws are random, so one success proves little; all fifty must give the expected outcome.
    for (int i = 0; i < 50; ++i) {
        std::optional<glm::vec3> p = Game::SpawnRing::Draw(c.center, c.minDistance, c.maxDistance);
        ASSERT_EQ(p.has_value(), c.found);
        if (p) {
            float d = FlatDistance(*p, c.center);
            EXPECT_GE(d, c.minDistance);
            EXPECT_LE(d, c.maxDistance);
        }
    }
}

// A mesh of side 40 has its corners at 20 * sqrt(2), about 28.3 from the centre, short of the
// inner radius of 30. No draw can succeed there, and Draw must give up instead of searching on.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ring,
    ::testing::Values(RingCase{"RingInsideTheMesh", 240, {0, 0, 0}, 30, 90, true},
                      // Only the inner part of the ring is on the mesh; far draws snap back inside.
                      RingCase{"HeroNearTheEdge", 240, {100, 0, 0}, 30, 90, true},
                      // The whole mesh lies within 30 of the hero: the old search took the nearest
                      // mesh point and put enemies 20 to 28 units away.
                      RingCase{"MeshInsideTheInnerRadius", 40, {0, 0, 0}, 30, 90, false},
                      RingCase{"NoMesh", 0, {0, 0, 0}, 30, 90, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(EnemyFixture, WavesWithoutARingPointSpawnNothingAndSaySoOnce) {
    Build(40);
    int spawned = 0;
    waves->OnEnemySpawned.Subscribe([&](Game::Enemy&) { ++spawned; });
    StartPlaying();
    // Attempts go on for three seconds, so a warning given per failed attempt would be counted
    // several times below.
    Play(3);
    EXPECT_EQ(spawned, 0);
    // The bare test hero warns of its own missing parts; the ring's warning must come once.
    int ringWarnings = 0;
    // The warning is recognised by this fragment of its text, so rewording it means changing the
    // search too.
    for (const std::string& warning : _log.Messages(LogLevel::Warning)) {
        ringWarnings += warning.find("no point of the navigation mesh lies") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(ringWarnings, 1);
}

TEST_F(EnemyFixture, ALossStopsTheWavesAndEveryStandingOrDyingEnemy) {
    Build();
    StartPlaying();
    Play(2.5);
    std::vector<Game::Enemy*> enemies = waves->Pool()->GetActiveElements();
    ASSERT_EQ(enemies.size(), 3u);
    // The damage is far above the starting health of 100, so this enemy is dying when the level is
    // lost, while the other two stand.
    enemies[0]->Health()->TakeDamage(1000);
    int level0 = waves->PowerUpLevel();
    hero->Health()->TakeDamage(1000);
    ASSERT_EQ(level->CurrentLevelState(), Game::ELevelState::Lose);
    for (Game::Enemy* e : enemies) {
        EXPECT_FALSE(e->EnemyControlAI()->IsChasing());
        EXPECT_TRUE(e->EnemyControlAI()->Agent()->IsStopped());
    }
    EXPECT_FALSE(waves->WaveStarted());
    // Long enough for the dead enemy to leave the active list, 3 - 1 = 2; a wave still running
    // would have added about forty.
    Play(40);
    EXPECT_EQ(waves->Pool()->GetActiveElements().size(), 2u) << "only the dead one vanished";
    EXPECT_EQ(waves->PowerUpLevel(), level0);
}

} // namespace
