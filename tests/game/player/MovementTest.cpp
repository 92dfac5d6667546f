/*
 * Checks how the hero runs, turns, pauses and collides by stepping a scene in fixed frames and
 * then reading the hero's transform and reported motion. A test spawns a one-point level, starts
 * play, sets the joystick where it needs one and advances the host; until play has started, frames
 * leave the hero where it is. The parameterized fixtures carry tables of speeds and turn rates,
 * and the last test adds a physics world so that ground and wall push back.
 */
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerExperiences.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerStats.h"
#include "game/player/TopDownMovement.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/game/GameTestKit.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Game;
using Platform::Rotation;

namespace {

// Expected distances and angles rest on this step: 30 frames are half a second, and a rate of 400
// degrees per second gives 400 / 60, about 6.67 degrees, a frame.
constexpr double Step = 1.0 / 60;

// Compares each axis on its own, so a failure names the axis that is off; the tolerance bounds one
// component, not the length of the difference.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A level with one spawn point and its hero, in an empty world: without a physics
// world the character controller moves by exactly what it is asked.
class MovementTest : public ::testing::Test {
protected:
    // The axes set by Joystick are static state that outlives a fixture; without a reset a pushed
    // stick would turn the hero of the next test.
    void SetUp() override { Platform::Input::Reset(); }
    void TearDown() override { Platform::Input::Reset(); }

    // The turn rate is written into the template before the level is made, because the hero under
    // test is fetched from the level afterwards. Yaw, in degrees, goes to the spawn point rather
    // than to the hero directly.
    void Spawn(float yaw = 0, float rotateSpeed = 4) {
        Game::Player* heroTemplate = GameTest::MakeHeroTemplate();
        GameTest::Field<float>(*heroTemplate->GetComponent<TopDownMovement>(), "_rotateSpeed") = rotateSpeed;
        Platform::Transform* point = GameTest::MakePoint("Spawn", {0, 0, 0}, Rotation::Euler(0, yaw, 0));
        _level = GameTest::MakeLevel(heroTemplate, {point});
        _hero = _level->Player();
        ASSERT_NE(_hero, nullptr);
        _movement = _hero->Movement();
        ASSERT_NE(_movement, nullptr);
    }
    // Call after Spawn and before frames that should move the hero. ResumeGameplay also ends a
    // level-up pause, where it is called on its own.
    void Play() {
        _level->StartLevel();
        _level->ResumeGameplay();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _host.Frame(Step);
        }
    }
    // The values stay set until changed or reset, so one call holds the stick over the following
    // frames.
    void Joystick(float h, float v) {
        Platform::Input::SetVirtualAxis("Horizontal", h);
        Platform::Input::SetVirtualAxis("Vertical", v);
    }
    Platform::Transform* Body() const { return _hero->GetTransform(); }

    Platform::LogCapture _log; // the level has no interface, camera or waves in these tests
    // Declared after the log, so it is built later and destroyed earlier; what the scene logs
    // while it shuts down still meets a live capture.
    Platform::SceneHost _host;
    LevelManager* _level = nullptr;
    Game::Player* _hero = nullptr;
    TopDownMovement* _movement = nullptr;
};

struct RunCase {
    const char* name;
    float yaw;
    float moveSpeedStat;
    // Expected run speed in units per second: the base 5 times 1 + moveSpeedStat / 100.
    float speed;
};

class RunsAhead : public MovementTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunsAhead, WithTheJoystickReleasedTheHeroRunsAlongItsFacing) {
    const RunCase& c = GetParam();
    Spawn(c.yaw);
    _hero->Stats()->AddMoveSpeed(c.moveSpeedStat);
    Play();
    // Taken before the first frame, as the run must follow the facing the hero started with.
    glm::vec3 forward = Body()->Forward();
    Frames(30);
    glm::vec3 moved = Body()->Position();
    // The hero starts at the origin, so its position is the distance covered: 0.5 seconds at speed
    // 7.5 make 3.75 units. Height is left out because the downward press is checked separately.
    ExpectNear(glm::vec3(moved.x, 0, moved.z), forward * c.speed * 0.5f);
    EXPECT_NEAR(moved.y, -4 * 0.5f, 1e-3f)
        << "the applied motion presses down twice as hard as the reported one";
    // The reported motion is a velocity, not a unit vector: at speed 5 it is the facing times 5
    // with -2 in y, while the body really drops by 4 a second.
    ExpectNear(_movement->MoveDirection(), forward * c.speed + glm::vec3(0, -2, 0));
    EXPECT_TRUE(_movement->IsMoving()) << "the downward part alone counts as moving";
    ExpectNear(Body()->Forward(), forward, 1e-5f);
}

// The -100 case brings the run speed to 0 but leaves the downward part, so the hero keeps its
// place on the plane and still counts as moving.
INSTANTIATE_TEST_SUITE_P(Cases, RunsAhead,
                         ::testing::Values(RunCase{"NormalSpeed", 0, 0, 5},
                                           RunCase{"FiftyPercentFaster", 90, 50, 7.5f},
                                           RunCase{"MinusHundredStands", 225, -100, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct TurnCase {
    const char* name;
    glm::vec2 joystick;
    // In hundreds of degrees per second: 4 turns about 6.67 degrees a frame, 2 turns half that.
    float rotateSpeed;
    int frames;
    float turned; // degrees away from the starting facing
};

class Turns : public MovementTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turns, TheJoystickTurnsTheHeroAtMostAtItsTurnRate) {
    const TurnCase& c = GetParam();
    Spawn(0, c.rotateSpeed);
    Play();
    glm::quat start = Body()->Rotation();
    Joystick(c.joystick.x, c.joystick.y);
    Frames(c.frames);
    EXPECT_NEAR(Rotation::Angle(start, Body()->Rotation()), c.turned, 0.05f);
    glm::vec3 forward = Body()->Forward();
    EXPECT_NEAR(forward.y, 0, 1e-5f) << "the hero turns about the world's up only";
    // Only the cases of 90 degrees and more run long enough to reach the stick's direction; a hero
    // that has turned 40 degrees is still on its way and faces elsewhere.
    if (c.turned >= 90) {
        ExpectNear(forward, glm::normalize(glm::vec3(c.joystick.x, 0, c.joystick.y)), 1e-4f);
    }
}

// A stick at {0.07, 0.07} has a length of about 0.099, inside the dead zone, and 0.1 itself still
// does not turn. Past the edge the strength of the push no longer matters: 0.3 for six frames
// gives 6 * 6.67 = 40 degrees, the full rate. Twenty frames could turn 133 degrees but end at the
// target's 90, and the diagonal lies 135 degrees from the starting facing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Turns,
    ::testing::Values(TurnCase{"InsideTheDeadZone", {0.07f, 0.07f}, 4, 10, 0},
                      TurnCase{"AtTheDeadZoneEdge", {0.1f, 0}, 4, 10, 0},
                      TurnCase{"OneFrameAtFourHundredDegreesPerSecond", {1, 0}, 4, 1, 400.0f / 60},
                      TurnCase{"ASmallPushTurnsAsFast", {0.3f, 0}, 4, 6, 40},
                      TurnCase{"SlowerTurnRate", {1, 0}, 2, 6, 20},
                      TurnCase{"StopsAtTheTarget", {1, 0}, 4, 20, 90},
                      TurnCase{"TurnsAroundDiagonally", {-0.6f, -0.6f}, 4, 40, 135}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MovementTest, OutsidePlayTheHeroStandsAndKeepsTheLastFramesMotion) {
    Spawn();
    Joystick(1, 0);
    Frames(5);
    EXPECT_EQ(Body()->Position(), glm::vec3(0)) << "no motion before the level starts";
    EXPECT_FALSE(_movement->IsMoving());

    Play();
    Frames(5);
    glm::vec3 position = Body()->Position();
    glm::quat rotation = Body()->Rotation();
    glm::vec3 direction = _movement->MoveDirection();

    // Levelling up pauses the level. The stick is still held and the speed stat rises during the
    // pause, so a mover that kept running would show in the values saved above.
    _level->OnPlayerLevelUp();
    _hero->Stats()->AddMoveSpeed(100); // would change the motion if the mover still ran
    Platform::Time::SetTimeScale(1);   // even with time running, the paused state holds the hero
    Frames(10);
    // Exact equality, because a paused mover must not write to the transform at all.
    EXPECT_EQ(Body()->Position(), position);
    EXPECT_EQ(Body()->Rotation(), rotation);
    EXPECT_EQ(_movement->MoveDirection(), direction);
    EXPECT_TRUE(_movement->IsMoving());

    _level->ResumeGameplay();
    // One frame is enough to show the new speed: 5 * (1 + 100 / 100) = 10 on the plane, while the
    // downward 2 does not scale with the stat.
    Frames(1);
    glm::vec3 resumed = _movement->MoveDirection();
    EXPECT_NEAR(glm::length(glm::vec3(resumed.x, 0, resumed.z)), 10, 1e-3f)
        << "the bonus applies once play resumes";
    EXPECT_FLOAT_EQ(resumed.y, -2);
}

TEST_F(MovementTest, DisabledMovementNeitherMovesNorTurnsUntilEnabledAgain) {
    Spawn();
    Play();
    Joystick(1, 0);
    auto* controller = _hero->GetComponent<Platform::CharacterController>();
    // No frame has run yet, so the checks after the ten frames expect the untouched starting
    // values. The character controller has to go off and on together with the mover.
    _movement->DisableMovement();
    EXPECT_FALSE(_movement->MovementEnabled());
    EXPECT_FALSE(controller->Enabled());
    Frames(10);
    EXPECT_EQ(Body()->Position(), glm::vec3(0));
    EXPECT_EQ(Body()->Rotation(), Rotation::Identity());
    EXPECT_FALSE(_movement->IsMoving());
    EXPECT_EQ(_movement->MoveDirection(), glm::vec3(0));

    _movement->EnableMovement();
    EXPECT_TRUE(controller->Enabled());
    Frames(10);
    // Loose lower bounds: in ten frames at 5 units and 400 degrees per second the hero runs about
    // 0.83 units and turns about 67 degrees.
    EXPECT_GT(glm::length(Body()->Position()), 0.5f);
    EXPECT_GT(Rotation::Angle(Rotation::Identity(), Body()->Rotation()), 10);
}

// In a walled arena the hero runs on the ground, never sinks through it, and is
// stopped by a wall without losing its heading.
TEST_F(MovementTest, InAnArenaTheHeroRunsOnTheGroundAndStopsAtAWall) {
    // Created before the hero, so the controller meets ground and wall from its first frame on.
    Platform::PhysicsWorld world;
    auto* ground = Platform::SceneObject::Create("Ground")->AddComponent<Platform::BoxCollider>();
    GameTest::Field<glm::vec3>(*ground, "size") = glm::vec3(40, 1, 40);
    // With a height of 1 and its centre at -0.5, the ground's top lies at y = 0.
    ground->SetCenter({0, -0.5f, 0});
    auto* wall = Platform::SceneObject::Create("Wall");
    wall->GetTransform()->SetPosition({0, 1, 6});
    // A depth of 1 around z = 6 puts the wall's near face at 5.5.
    GameTest::Field<glm::vec3>(*wall->AddComponent<Platform::BoxCollider>(), "size") = glm::vec3(20, 2, 1);

    Spawn();
    auto* controller = _hero->GetComponent<Platform::CharacterController>();
    // Raises the controller's shape by 1 above the hero's origin, so that the origin can rest at
    // ground level, as the height check below expects.
    controller->SetCenter({0, 1, 0});
    Play();
    // Unblocked, 120 frames at speed 5 would carry the hero 10 units, well past the wall.
    Frames(120);
    glm::vec3 p = Body()->Position();
    EXPECT_NEAR(p.y, 0, 0.05f) << "pressed onto the ground, not through it";
    // From the wall's centre at 6 come off half its depth and 0.5 of room for the hero's body,
    // which gives 5, plus 0.05 of tolerance.
    EXPECT_LT(p.z, 6 - 0.5f - 0.5f + 0.05f) << "the wall stops the hero";
    EXPECT_GT(p.z, 4.5f);
    EXPECT_TRUE(controller->IsGrounded());
    // The intended motion, not the blocked one.
    ExpectNear(_movement->MoveDirection(), glm::vec3(0, -2, 5));
}

} // namespace
