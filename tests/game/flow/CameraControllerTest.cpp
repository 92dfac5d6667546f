/*
 * Checks how the camera rig follows the hero and how it shakes its camera. The rig moves in world
 * space while the camera, its child, shakes in local space, so Rig() and Lens() measure the two
 * motions apart. SetUp wires camera, rig and level together; a test then moves the hero or asks
 * for a shake and steps the scene with Frames. The shakes list records the name of each shake the
 * rig announces. Time scale is shared by the whole process, so tests that change it set it back to
 * 1.
 */
#include "game/flow/CameraController.h"
#include "game/flow/LevelManager.h"
#include "game/level/ComfortSettings.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/Preferences.h"
#include "tests/game/GameTestKit.h"

#include <filesystem>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Game;

namespace {

// Local to the rig. Tests compare against it exactly, so a finished shake must restore this very
// value and not merely come near it.
constexpr glm::vec3 CameraRest{0, 21, -13.5f};

// A level with a hero and a rig whose camera sits at the game's height and distance.
class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rig is held back until Release below, so the controller finds _camera set when it
        // wakes. Added to an ordinary object, it reports the missing camera at once, as the test
        // with the bare rig shows.
        Platform::SceneObject* rig = Platform::SceneObject::CreateWithTransform(
            "Rig", nullptr, std::make_unique<Platform::Transform>(), nullptr, true);
        Platform::SceneObject* lens = Platform::SceneObject::Create("Camera", rig->GetTransform());
        lens->GetTransform()->SetLocalPosition(CameraRest);
        _lens = lens->AddComponent<Platform::Camera>();
        _rig = rig->AddComponent<CameraController>();
        GameTest::Field<Platform::Ref<Platform::Camera>>(*_rig, "_camera") = _lens;
        // Away from the hero's spawn point at (4, 0, 2), so standing on the hero afterwards proves
        // that the level moved the rig.
        rig->GetTransform()->SetPosition({-7, 0, 3});
        rig->Release();
        _rig->OnShakePlayed.Subscribe([this](const char* shake) { shakes.push_back(shake); });

        // The callback hands the rig to the level while the level is being made; set later, the
        // field would miss the setup that places the rig on the hero.
        _level = GameTest::MakeLevel(
            GameTest::MakeHeroTemplate(), {GameTest::MakePoint("Spawn", {4, 0, 2})}, [this](LevelManager& l) {
                GameTest::Field<Platform::Ref<CameraController>>(l, "CameraController") = _rig;
            });
        _hero = _level->Player()->GetTransform();
    }
    glm::vec3 Rig() const { return _rig->GetTransform()->Position(); }
    glm::vec3 Lens() const { return _lens->GetTransform()->LocalPosition(); }
    void Frames(int count, double dt = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            _host.Frame(dt);
        }
    }

    // Declared before the host, so it is constructed first and destroyed last and can catch
    // messages from the host's whole life.
    Platform::LogCapture _log;
    Platform::SceneHost _host;
    CameraController* _rig = nullptr;
    Platform::Camera* _lens = nullptr;
    LevelManager* _level = nullptr;
    Platform::Transform* _hero = nullptr;
    std::vector<std::string> shakes;
};

TEST_F(CameraControllerTest, StandsOnTheHeroOnceTheLevelSetsItUp) {
    EXPECT_EQ(_rig->Target(), _hero);
    EXPECT_EQ(Rig(), _hero->Position()) << "no trailing at the start of a level";
    EXPECT_EQ(Lens(), CameraRest);
    // Errors from other parts of the sparse test level are let through; one that names the
    // controller fails the test.
    for (const std::string& error : _log.Messages(Platform::LogLevel::Error)) {
        EXPECT_EQ(error.find("CameraController"), std::string::npos) << error;
    }
}

struct FollowCase {
    const char* name;
    float smooth;
    double dt;
    float timeScale;
    // Equals smooth * dt * timeScale, capped at 1: 4 * 0.2 gives 0.8, while 4 * 0.3 = 1.2 becomes
    // 1, so the rig arrives without overshooting.
    float closed; // fraction of the gap closed in one frame
};

class Follow : public CameraControllerTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(Follow, ClosesItsShareOfTheGapEachFrameWithoutTurning) {
    const FollowCase& c = GetParam();
    GameTest::Field<float>(*_rig, "_movementSmooth") = c.smooth;
    glm::quat turned = _rig->GetTransform()->Rotation();
    // Set before the frame so that the rig's step is scaled: 4 * 0.1 * 0.5 closes 0.2 of the gap,
    // and a scale of 0 closes nothing.
    Platform::Time::SetTimeScale(c.timeScale);
    glm::vec3 from = Rig();
    glm::vec3 to = from + glm::vec3(10, 0, -6);
    _hero->SetPosition(to);
    Frames(1, c.dt);
    glm::vec3 expected = from + (to - from) * c.closed;
    EXPECT_NEAR(glm::distance(Rig(), expected), 0, 1e-4f) << "at " << Rig().x << ", " << Rig().z;
    EXPECT_EQ(_rig->GetTransform()->Rotation(), turned);
    // The checks above are EXPECTs, which do not leave the test on failure, so this reset is
    // always reached.
    Platform::Time::SetTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Follow,
                         ::testing::Values(FollowCase{"AFrameAtSixty", 4, 1.0 / 60, 1, 4.0f / 60},
                                           FollowCase{"ASlowFrame", 4, 0.2, 1, 0.8f},
                                           FollowCase{"AFrameLongEnoughToArrive", 4, 0.3, 1, 1},
                                           FollowCase{"SlowMotion", 4, 0.1, 0.5f, 0.2f},
                                           FollowCase{"PausedStandsStill", 4, 1.0 / 60, 0, 0},
                                           FollowCase{"NoSmoothingNeverMoves", 0, 1.0 / 60, 1, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CameraControllerTest, TrailsARunningHeroAndCatchesUpWhenItStops) {
    // The hero runs 0.1 per frame. With a smoothing of 4, a frame leaves 14/15 of the gap, which
    // would level off near 1.4 and stand at about 1.2 after 30 frames.
    for (int i = 0; i < 30; ++i) {
        _hero->SetPosition(_hero->Position() + glm::vec3(0.1f, 0, 0));
        Frames(1);
    }
    float gap = glm::distance(Rig(), _hero->Position());
    EXPECT_GT(gap, 0.5f) << "the rig lags behind a running hero";
    // Two seconds with the hero at rest: at 14/15 per frame the gap shrinks to about 0.0003 of its
    // size, well under the hundredth allowed.
    Frames(120);
    EXPECT_LT(glm::distance(Rig(), _hero->Position()), gap * 0.01f);
}

struct ShakeCase {
    const char* name;
    void (CameraController::*shake)();
    const char* played;
    // Greatest distance from rest the shake may reach, measured in a straight line and not per
    // axis.
    float strength;
};

class Shakes : public CameraControllerTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(Shakes, EachMovesTheCameraWithinItsStrengthAndEndsAtRest) {
    const ShakeCase& c = GetParam();
    (_rig->*c.shake)();
    // Checked before any frame runs: the announcement comes with the call itself.
    EXPECT_EQ(shakes, std::vector<std::string>{c.played});
    float farthest = 0;
    // Eight frames last 0.133 s and stay inside the 0.15 s shake. The farthest point is kept
    // because a single frame may happen to pass close to rest.
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        farthest = std::max(farthest, glm::distance(Lens(), CameraRest));
    }
    EXPECT_GT(farthest, 0.01f) << "the camera moved";
    EXPECT_LE(farthest, c.strength + 1e-4f);
    // Twelve frames in all make 0.2 s, past the end of the shake.
    Frames(4);
    EXPECT_EQ(Lens(), CameraRest) << "after 0.15 s the camera is back at rest";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shakes,
    ::testing::Values(
        ShakeCase{"EnemyTakeDamage", &CameraController::EnemyTakeDamageShake, "EnemyTakeDamage", 0.1f},
        ShakeCase{"Attack", &CameraController::AttackShake, "Attack", 0.2f},
        ShakeCase{"PlayerTakeDamage", &CameraController::PlayerTakeDamageShake, "PlayerTakeDamage", 0.3f}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CameraControllerTest, AShakeOverARunningOneStartsFromRestSoTheCameraNeverDrifts) {
    for (int round = 0; round < 20; ++round) {
        _rig->PlayerTakeDamageShake();
        // Runs 1, 2 or 3 frames in turn, so the next shake interrupts this one at different points
        // of its motion.
        Frames(round % 3 + 1);
        EXPECT_GT(glm::distance(Lens(), CameraRest), 0) << "round " << round << " shakes";
        EXPECT_LE(glm::distance(Lens(), CameraRest), CameraController::PlayerTakeDamage.strength + 1e-4f)
            << "round " << round << " shakes around the rest point, not around where the last one was";
        _rig->EnemyTakeDamageShake();
        // No frame lies between the call and this check. If the new shake took the displaced
        // camera as its centre, the offsets of forty shakes could add up to a lasting drift.
        EXPECT_EQ(Lens(), CameraRest) << "the running shake snapped back before the next began";
        Frames(1);
    }
    Frames(12);
    EXPECT_EQ(Lens(), CameraRest);
    EXPECT_EQ(shakes.size(), 40u);
}

TEST_F(CameraControllerTest, AShakeAskedForDuringThePauseWaitsForPlay) {
    Platform::Time::SetTimeScale(0);
    _rig->AttackShake();
    // A third of a second passes in real time, more than a whole shake, yet none of it may count
    // while the time scale is 0.
    Frames(20);
    EXPECT_EQ(Lens(), CameraRest);
    Platform::Time::SetTimeScale(1);
    Frames(2);
    EXPECT_NE(Lens(), CameraRest);
    // With the two frames before, 0.2 s of play have now passed, so the shake has run its full
    // length after the pause.
    Frames(10);
    EXPECT_EQ(Lens(), CameraRest);
}

TEST_F(CameraControllerTest, TheHeroShakesTheCameraOnEveryHitThatLands) {
    PlayerHealth* health = _level->Player()->Health();
    health->TakeDamage(10);
    // The second hit lands in the same frame as the first and must still restart the shake, not be
    // swallowed by it.
    health->TakeDamage(10);
    EXPECT_EQ(shakes, (std::vector<std::string>{"PlayerTakeDamage", "PlayerTakeDamage"}));
}

TEST_F(CameraControllerTest, ARigWithoutItsCameraFollowsAndSaysItCannotShake) {
    Platform::SceneObject* bare = Platform::SceneObject::Create("Bare");
    auto* rig = bare->AddComponent<CameraController>();
    EXPECT_TRUE(
        _log.Contains(Platform::LogLevel::Error,
                      "CameraController on 'Bare': _camera is not set; the camera rig follows the hero "
                      "but cannot shake."));
    // The rig is told of no hero here; it finds the current level's hero by itself.
    rig->Initialize();
    EXPECT_EQ(rig->GetTransform()->Position(), _hero->Position());
    int played = 0;
    rig->OnShakePlayed.Subscribe([&played](const char*) { ++played; });
    rig->AttackShake();
    Frames(3);
    // A shake that cannot be played is not announced either, so listeners never hear of one that
    // did not happen.
    EXPECT_EQ(played, 0);
}

} // namespace

namespace {

// The player's camera-shake choice, kept in a preferences file of the test's own.
class ShakeChoice : public CameraControllerTest {
protected:
    // Runs before SetUp, so the rig is built with the test's own file already in use. The process
    // id keeps test processes running side by side off each other's file.
    ShakeChoice() {
        Platform::Preferences::UseFile(std::filesystem::temp_directory_path() /
                                       ("shake-choice-" + std::to_string(::getpid()) + ".json"));
    }
    ~ShakeChoice() override {
        // The stored choice is removed as well as the file, so later tests do not start with
        // shaking switched off.
        Platform::Preferences::DeleteKey(ComfortSettings::CameraShakeKey);
        Platform::Preferences::Flush();
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove(Platform::Preferences::FilePath(), ec);
    }
};

TEST_F(ShakeChoice, SwitchedOffTheRigNeitherShakesNorAnnouncesAShake) {
    ComfortSettings::SetCameraShake(false);
    _rig->PlayerTakeDamageShake();
    _rig->AttackShake();
    Frames(3);
    EXPECT_EQ(Lens(), CameraRest);
    EXPECT_TRUE(shakes.empty());
    ComfortSettings::SetCameraShake(true);
    _rig->AttackShake();
    Frames(3);
    EXPECT_NE(Lens(), CameraRest) << "switched back on, it shakes again";
    // A single entry also shows that the two refused shakes were dropped, not kept for later.
    EXPECT_EQ(shakes, std::vector<std::string>{"Attack"});
}

TEST_F(ShakeChoice, SwitchedOffDuringAShakeTheCameraIsBackAtRestAtOnce) {
    _rig->PlayerTakeDamageShake();
    Frames(3);
    ASSERT_NE(Lens(), CameraRest);
    ComfortSettings::SetCameraShake(false);
    // No frame has run since the switch, so the rig must react to the change itself and not wait
    // for its next update.
    EXPECT_EQ(Lens(), CameraRest);
    // Longer than a full shake: the interrupted one must not pick up again.
    Frames(12);
    EXPECT_EQ(Lens(), CameraRest);
}

} // namespace
