// Projectiles hit what they should, when they should, once, and never a freed or reused
// enemy; none of them moves or hits while the game is paused.
#include "tests/game/skills/ProjectileFixture.h"

#include "platform/tween/Tween.h"

#include <glm/geometric.hpp>

using namespace Game;
using ProjectileTest::ProjectileFixture;

namespace {

// Each test clones a homing projectile from a template, starts it with MoveTo and plays frames,
// then reads the recorded hits and whether the projectile still exists. The body of a shot goes
// away on arrival, so tests hold a Ref beside the raw pointer and ask the Ref.
class HomingTest : public ProjectileFixture {};

// One flight: the expected arrival is distance over speed, as in 15 / 30 = 0.5 s. A flight of no
// distance is due after one frame, 1/60 s.
struct FlightCase {
    const char* name;
    float distance;
    float speed;
    // The enemy walks sideways during the flight: the flight time does not change.
    bool enemyMoves;
    double arrival;
};

class HomingFlightTest : public ProjectileFixture, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(HomingFlightTest, ArrivesAfterStartDistanceOverSpeedAndHitsOnce) {
    const FlightCase& c = GetParam();
    // The two extra units keep the enemy off the origin of the offset even when the distance is 0.
    Enemy* enemy = EnemyAt({c.distance + 2, 0, 0});
    // Measured back from where the enemy really stands, so the starting distance is exactly the
    // case's own.
    glm::vec3 from = enemy->GetTransform()->Position() - glm::vec3(c.distance, 0, 0);
    ProjectileToTarget* bolt = Clone(*HomingTemplate(c.speed), from);
    // Turns false once the projectile is destroyed; the raw pointer must not be read after that.
    Platform::Ref<ProjectileToTarget> alive(bolt);
    bolt->MoveTo(enemy, 40);
    double start = Now();
    if (c.enemyMoves) {
        // Three units sideways make the straight line from the start about 15.3 instead of 15, yet
        // the arrival stays at 0.5 s: the time is settled by the distance at MoveTo.
        enemy->EnemyControlAI()->SetPosition(enemy->GetTransform()->Position() + glm::vec3(0, 0, 3));
    }
    ASSERT_TRUE(PlayUntil([&] { return !hits.empty(); }, c.arrival + 1));
    // Hits land on whole frames, so one and a half frames either way are allowed.
    EXPECT_NEAR(hits[0].time - start, c.arrival, 1.5 / 60);
    EXPECT_FLOAT_EQ(hits[0].asked, 40);
    EXPECT_FLOAT_EQ(enemy->Health()->CurrentHealth(), 60);
    // Half a second more gives a second hit the time to show up.
    Play(0.5);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_FALSE(alive) << "the projectile is destroyed on arrival";
}

INSTANTIATE_TEST_SUITE_P(Flights, HomingFlightTest,
                         ::testing::Values(FlightCase{"FifteenUnitsAtThirty", 15, 30, false, 0.5},
                                           FlightCase{"SixUnitsAtTwelve", 6, 12, false, 0.5},
                                           FlightCase{"FollowsAMovingEnemy", 15, 30, true, 0.5},
                                           FlightCase{"StartingOnTheEnemy", 0, 30, false, 1.0 / 60}),
                         [](const ::testing::TestParamInfo<FlightCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST_F(HomingTest, StartingOnItsEnemyNeitherHitsNorMovesWhilePaused) {
    Enemy* enemy = EnemyAt({4, 0, 0});
    ProjectileToTarget* bolt = Clone(*HomingTemplate(), enemy->GetTransform()->Position());
    Platform::Ref<ProjectileToTarget> alive(bolt);
    // Stopped before MoveTo, so that even the first step of the flight happens in paused time.
    Platform::Time::SetTimeScale(0);
    bolt->MoveTo(enemy, 25);
    Play(1);
    EXPECT_TRUE(hits.empty()) << "a paused flight of no distance must not arrive";
    ASSERT_TRUE(alive);
    glm::vec3 at = bolt->GetTransform()->Position();
    // No distance and no elapsed time invite a division of zero by zero, which would put NaN into
    // the position.
    EXPECT_FALSE(glm::any(glm::isnan(at)));
    Platform::Time::SetTimeScale(1);
    Play(2.0 / 60);
    EXPECT_EQ(HitsOn(enemy), 1);
    EXPECT_FALSE(alive);
}

// The 2 s pause is longer than what is left of the flight, so a clock that ran on through it would
// show as a hit or a jump. After it, 0.3 s must be enough to finish: the part already flown still
// counts.
TEST_F(HomingTest, PausedFlightStandsStillAndResumes) {
    Enemy* enemy = EnemyAt({15, 0, 0});
    ProjectileToTarget* bolt = Clone(*HomingTemplate(), hero->GetTransform()->Position());
    bolt->MoveTo(enemy, 10);
    Play(0.25);
    glm::vec3 halfway = bolt->GetTransform()->Position();
    Platform::Time::SetTimeScale(0);
    Play(2);
    EXPECT_TRUE(hits.empty());
    EXPECT_LT(glm::distance(bolt->GetTransform()->Position(), halfway), 1e-4f);
    Platform::Time::SetTimeScale(1);
    EXPECT_TRUE(PlayUntil([&] { return !hits.empty(); }, 0.3));
}

TEST_F(HomingTest, AnEnemyKilledMeanwhileStillGetsTheFlightButNoDamage) {
    Enemy* enemy = EnemyAt({15, 0, 0});
    ProjectileToTarget* bolt = Clone(*HomingTemplate(), hero->GetTransform()->Position());
    Platform::Ref<ProjectileToTarget> alive(bolt);
    bolt->MoveTo(enemy, 10);
    Play(0.1);
    // Damage dealt straight to the health is not recorded in `hits`, so the list stays empty
    // unless the projectile itself lands one.
    enemy->Health()->TakeDamage(1000);
    Play(0.5);
    EXPECT_TRUE(hits.empty()) << "a dead enemy takes nothing";
    EXPECT_FALSE(alive);
}

// Two ways to lose a target. A destroyed enemy's object is gone, while a recycled one is the same
// live object with a new life, so checking that the object still exists cannot tell the second
// case.
enum class LifeEnd { Destroyed, Recycled };

struct LifeCase {
    const char* name;
    LifeEnd end;
};

class HomingLostTargetTest : public ProjectileFixture, public ::testing::WithParamInterface<LifeCase> {};

// The pool sends the same body out again for a new enemy far away, or the body is gone:
// the shot ends where its enemy was last seen and hurts nobody.
TEST_P(HomingLostTargetTest, EndsWhereTheEnemyWasAndHurtsNobody) {
    Enemy* enemy = EnemyAt({10, 0, 0});
    // Taken before the enemy is lost, since afterwards its position is gone or belongs to the new
    // life. AimLift is added because the shot flies to a point above the enemy's own position.
    glm::vec3 lastSeen = enemy->GetTransform()->Position() + glm::vec3(0, ProjectileToTarget::AimLift, 0);
    // At 2 units a second the 10 units take about 5 s, which leaves time for the killed body to
    // vanish and come out again with the shot still in the air. The 8 s limit below covers the
    // whole flight.
    ProjectileToTarget* bolt = Clone(*HomingTemplate(2), hero->GetTransform()->Position());
    Platform::Ref<ProjectileToTarget> alive(bolt);
    bolt->MoveTo(enemy, 30);
    Play(0.5);
    if (GetParam().end == LifeEnd::Destroyed) {
        Platform::SceneObject::Destroy(enemy->GetSceneObject());
    } else {
        // Killed, it lies for a while and goes back to its pool; the pool hands it out
        // again at once, healed, on the other side of the hero.
        enemy->OnVanished.Subscribe(
            [enemy, this] {
                enemy->GetSceneObject()->SetActive(true);
                enemy->Health()->SetHealth(100);
                enemy->EnemyControlAI()->SetPosition(hero->GetTransform()->Position() + glm::vec3(-30, 0, 0));
            },
            enemy);
        enemy->Health()->TakeDamage(1000);
    }
    glm::vec3 lastAt{0};
    ASSERT_TRUE(PlayUntil(
        [&] {
            if (alive) {
                // Sampled on each frame while the projectile exists, because its end point cannot
                // be read once it is gone. The last sample is about one step short of the end, 2 /
                // 60 = 0.03 units, well inside the 0.3 allowed.
                lastAt = bolt->GetTransform()->Position();
            }
            return !alive;
        },
        8));
    EXPECT_TRUE(hits.empty());
    EXPECT_LT(glm::distance(lastAt, lastSeen), 0.3f) << "the shot flew on to the body's new life";
    if (GetParam().end == LifeEnd::Recycled) {
        // Only the OnVanished handler sets the health to 100, so this value proves two things: the
        // body did come back before the shot ended, and the shot's 30 did not reach it.
        EXPECT_FLOAT_EQ(enemy->Health()->CurrentHealth(), 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Lives, HomingLostTargetTest,
                         ::testing::Values(LifeCase{"Destroyed", LifeEnd::Destroyed},
                                           LifeCase{"Recycled", LifeEnd::Recycled}),
                         [](const ::testing::TestParamInfo<LifeCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

// The first flight must be dropped and not left running beside the second: one second is played
// after the change, and only the second enemy may have been hit by then, once.
TEST_F(HomingTest, ANewMoveToReplacesTheFlight) {
    Enemy* first = EnemyAt({15, 0, 0});
    Enemy* second = EnemyAt({0, 0, 6});
    ProjectileToTarget* bolt = Clone(*HomingTemplate(), hero->GetTransform()->Position());
    bolt->MoveTo(first, 10);
    Play(0.1);
    bolt->MoveTo(second, 20);
    Play(1);
    EXPECT_EQ(HitsOn(first), 0);
    EXPECT_EQ(HitsOn(second), 1);
}

class BombTest : public ProjectileFixture {};

struct BlastCase {
    const char* name;
    float offset;
    // One hit per solid collider in reach: the enemy's punching reach (a trigger) is no
    // body, so a blast that only touches the reach, or touches both, hits once or not at all.
    int hits;
};

class BombBlastTest : public ProjectileFixture, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BombBlastTest, ExplodesAfterItsDelayOnEveryBodyInReach) {
    Enemy* enemy = EnemyAt({GetParam().offset, 0, 0});
    // Stands outside the blast in each case, to show that the explosion is limited by distance.
    Enemy* far = EnemyAt({0, 0, 8});
    ProjectileBomb* bomb = Clone(*BombTemplate(), hero->GetTransform()->Position());
    Platform::Ref<ProjectileBomb> alive(bomb);
    bomb->SetDamage(30);
    // Stops 0.05 s short of the 3 s delay; the 0.1 s played next carries the bomb past it.
    Play(2.95);
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(alive);
    Play(0.1);
    EXPECT_EQ(HitsOn(enemy), GetParam().hits);
    EXPECT_EQ(HitsOn(far), 0);
    EXPECT_FALSE(alive);
    for (const HitRecord& hit : hits) {
        EXPECT_FLOAT_EQ(hit.asked, 30);
        // The time is compared with 3 directly, with no start subtracted, so nothing may be played
        // before the bomb is cloned. With no hits expected the loop has nothing to check.
        EXPECT_NEAR(hit.time, 3, 1.5 / 60);
    }
}

INSTANTIATE_TEST_SUITE_P(Blasts, BombBlastTest,
                         ::testing::Values(BlastCase{"Close", 1, 1}, BlastCase{"OnlyTheReachIsIn", 2.5f, 0},
                                           BlastCase{"OutOfReach", 3.5f, 0}),
                         [](const ::testing::TestParamInfo<BlastCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST_F(BombTest, GrowsInAndWaitsOutAPause) {
    ProjectileBomb* bomb = Clone(*BombTemplate(), hero->GetTransform()->Position());
    Platform::Ref<ProjectileBomb> alive(bomb);
    // Checked before any frame is played: the bomb must start at no size, or it would flash up
    // full-grown before growing.
    EXPECT_EQ(bomb->GetTransform()->LocalScale(), glm::vec3(0));
    Play(ProjectileBomb::GrowSeconds + 0.05);
    EXPECT_NEAR(bomb->GetTransform()->LocalScale().x, 1, 1e-3f);
    Platform::Time::SetTimeScale(0);
    Play(5);
    EXPECT_TRUE(alive) << "a paused bomb does not explode";
    Platform::Time::SetTimeScale(1);
    // Play outside the pause adds up to (GrowSeconds + 0.05) + (3 - GrowSeconds) = 3.05 s, just
    // past the delay, so the 5 s pause must count for nothing.
    Play(3 - ProjectileBomb::GrowSeconds);
    EXPECT_FALSE(alive) << "with no enemy near it still explodes and goes";
}

TEST_F(BombTest, TakenAwayWhileGrowingLeavesNoTween) {
    ProjectileBomb* bomb = Clone(*BombTemplate(), hero->GetTransform()->Position());
    Play(0.2);
    // The handle is copied out while the bomb exists, so the tween can still be asked about after
    // its owner is gone.
    Platform::Tween grow = bomb->ScaleTween();
    ASSERT_TRUE(grow.IsActive());
    Platform::SceneObject::Destroy(bomb->GetSceneObject());
    Play(1.0 / 60);
    EXPECT_FALSE(grow.IsActive());
    // Further frames would bring out a tween that went on scaling the destroyed transform.
    Play(1);
}

class StraightMoverTest : public ProjectileFixture {};

TEST_F(StraightMoverTest, FliesTwoSecondsThroughWallsWhenItMeetsNoEnemy) {
    Platform::SceneObject* wall = Platform::SceneObject::Create("Wall");
    // Across the shard's path: at 30 units a second it gets there after about a third of a second,
    // long before its two seconds are over.
    wall->GetTransform()->SetPosition({0, 1, 10});
    wall->AddComponent<Platform::BoxCollider>()->SetSize({4, 2, 1});
    glm::vec3 start = hero->GetTransform()->Position() + glm::vec3(0, 1, 0);
    ProjectileStaticMoving* shard = Clone(*MoverTemplate(), start);
    Platform::Ref<ProjectileStaticMoving> alive(shard);
    // One frame short of the end of its life, so the shard can still be measured: 30 * 119 / 60 =
    // 59.5 units.
    Play(2 - 1.0 / 60);
    ASSERT_TRUE(alive) << "a wall does not stop it";
    // Its first frame was the first frame after cloning; it flies from that frame on.
    EXPECT_NEAR(glm::distance(shard->GetTransform()->Position(), start), 30 * (2 - 1.0f / 60), 1e-2f);
    Play(2.0 / 60);
    EXPECT_FALSE(alive);
}

TEST_F(StraightMoverTest, HitsOnlyTheFirstOfEnemiesEnteringTogether) {
    // Placed evenly on both sides of the path at the same depth, so both are met in the same step.
    // Which of them is hit is left open; only the sum is checked.
    Enemy* left = EnemyAt({-0.4f, 0, 8});
    Enemy* right = EnemyAt({0.4f, 0, 8});
    ProjectileStaticMoving* shard =
        Clone(*MoverTemplate(), hero->GetTransform()->Position() + glm::vec3(0, 1, 0));
    shard->SetDamage(45);
    Platform::Ref<ProjectileStaticMoving> alive(shard);
    Play(1);
    EXPECT_EQ(hits.size(), 1u) << "two enemies entered in one step";
    EXPECT_EQ(HitsOn(left) + HitsOn(right), 1);
    ASSERT_FALSE(hits.empty());
    EXPECT_FLOAT_EQ(hits[0].asked, 45);
    EXPECT_FALSE(alive);
}

TEST_F(StraightMoverTest, StandsStillWhilePaused) {
    ProjectileStaticMoving* shard =
        Clone(*MoverTemplate(), hero->GetTransform()->Position() + glm::vec3(0, 1, 0));
    Platform::Ref<ProjectileStaticMoving> alive(shard);
    Play(0.5);
    glm::vec3 at = shard->GetTransform()->Position();
    Platform::Time::SetTimeScale(0);
    // Longer than the shard's two-second life, so being alive afterwards shows that its lifetime
    // stands still too, not just its movement.
    Play(3);
    ASSERT_TRUE(alive);
    EXPECT_EQ(shard->GetTransform()->Position(), at);
}

} // namespace
