// The hero's IK goals as the model's animator receives them after each pose: hands on
// the skills' targets, the head turning toward its target at the authored rate and
// snapping back, the feet pinned to the glider once asked.
#include "game/player/IkController.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "tests/game/GameTestKit.h"
#include "tests/game/player/HeroRig.h"

#include <gtest/gtest.h>
#include <string>

using namespace Game;
using Platform::IkGoal;

namespace {

// Checks the IK goals that IkController leaves on the animator after frames have run. SetUp builds
// a small model with an animator, an IkController, two foot targets on a glider and two loose
// points that serve as targets. A test sets targets on the controller, runs Frames and reads the
// result through Goals. Hands and feet are either fully on or off, while the look weight grows and
// decays with time, so those tests count frames exactly.
constexpr double Step = 1.0 / 60;

class IkControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SceneObject* model = Platform::SceneObject::Create("Model");
        // The bones go in before the animator and its set, whose clip turns "Hips".
        HeroRig::AddBones(model->GetTransform());
        Platform::SceneObject* glider = Platform::SceneObject::Create("Glider", model->GetTransform());
        _leftFoot = Point("LeftFootTarget", glider->GetTransform(), {-0.15f, 0.06f, -0.05f});
        _rightFoot = Point("RightFootTarget", glider->GetTransform(), {0.15f, 0.06f, 0.2f});
        // Turned by 20 degrees so the rotation check has something to find; an identity rotation
        // could match a goal that was never set.
        _rightFoot->SetLocalRotation(Platform::Rotation::Euler(0, 20, 0));
        _animator = model->AddComponent<Platform::Animator>();
        _animator->SetAnimationSet(HeroRig::Set("Locomotion"));
        _ik = model->AddComponent<IkController>();
        GameTest::Field<Platform::Ref<Platform::Transform>>(*_ik, "_leftLegGlaider") = _leftFoot;
        GameTest::Field<Platform::Ref<Platform::Transform>>(*_ik, "_rightLegGlaider") = _rightFoot;
        // Without a parent the local position is the world position, which is what the goals are
        // compared with.
        _enemy = Point("EnemyCenter", nullptr, {2, 1, 3});
        _other = Point("OtherEnemy", nullptr, {-2, 1, 4});
    }
    static Platform::Transform* Point(const std::string& name, Platform::Transform* parent, glm::vec3 at) {
        Platform::Transform* t = Platform::SceneObject::Create(name, parent)->GetTransform();
        t->SetLocalPosition(at);
        return t;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _host.Frame(Step);
        }
    }
    const Platform::AnimatorIk& Goals() const { return _animator->Ik(); }

    Platform::SceneHost _host;
    Platform::Animator* _animator = nullptr;
    IkController* _ik = nullptr;
    Platform::Transform* _leftFoot = nullptr;
    Platform::Transform* _rightFoot = nullptr;
    Platform::Transform* _enemy = nullptr;
    Platform::Transform* _other = nullptr;
};

struct LimbCase {
    const char* name;
    bool rightHand;
    bool leftHand;
    bool glider;
};

class IkLimbTest : public IkControllerTest, public ::testing::WithParamInterface<LimbCase> {};

TEST_P(IkLimbTest, EachLimbFollowsItsTargetWithFullWeightOrNotAtAll) {
    const LimbCase& c = GetParam();
    if (c.rightHand) {
        _ik->RightHand = _enemy;
    }
    if (c.leftHand) {
        _ik->LeftHand = _other;
    }
    if (c.glider) {
        _ik->EnableGlaiderIk();
    }
    Frames(2);
    EXPECT_EQ(Goals().PositionWeight(IkGoal::RightHand), c.rightHand ? 1 : 0);
    EXPECT_EQ(Goals().PositionWeight(IkGoal::LeftHand), c.leftHand ? 1 : 0);
    if (c.rightHand) {
        EXPECT_EQ(Goals().Position(IkGoal::RightHand), _enemy->Position());
    }
    if (c.leftHand) {
        EXPECT_EQ(Goals().Position(IkGoal::LeftHand), _other->Position());
    }
    // The feet take both position and rotation from the glider, so both weights must switch
    // together.
    for (IkGoal foot : {IkGoal::LeftFoot, IkGoal::RightFoot}) {
        EXPECT_EQ(Goals().PositionWeight(foot), c.glider ? 1 : 0);
        EXPECT_EQ(Goals().RotationWeight(foot), c.glider ? 1 : 0);
    }
    if (c.glider) {
        EXPECT_EQ(Goals().Position(IkGoal::LeftFoot), _leftFoot->Position());
        EXPECT_EQ(Goals().Position(IkGoal::RightFoot), _rightFoot->Position());
        EXPECT_EQ(Goals().Rotation(IkGoal::RightFoot), _rightFoot->Rotation());
    }
    EXPECT_EQ(Goals().LookAtWeight(), 0) << "no look target";

    // Cleared targets let the limbs go on the next pose.
    _ik->RightHand = nullptr;
    _ik->LeftHand = nullptr;
    Frames(1);
    EXPECT_EQ(Goals().PositionWeight(IkGoal::RightHand), 0);
    EXPECT_EQ(Goals().PositionWeight(IkGoal::LeftHand), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, IkLimbTest,
                         ::testing::Values(LimbCase{"Nothing", false, false, false},
                                           LimbCase{"RightHand", true, false, false},
                                           LimbCase{"LeftHand", false, true, false},
                                           LimbCase{"BothHandsOnTheGlider", true, true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// HeadIk moves by 2 × 1/60 a frame, about 0.033, up with a look target and down without one. The
// weight given to the animator follows it up to 1 but drops to 0 as soon as the target is gone.
TEST_F(IkControllerTest, TheHeadTurnsInAtItsRateSnapsBackAndResumesFromTheDecayedWeight) {
    _ik->LookTarget = _enemy;
    Frames(15); // a quarter second at 2 per second
    EXPECT_NEAR(_ik->HeadIk(), 0.5f, 1e-4f);
    EXPECT_NEAR(Goals().LookAtWeight(), 0.5f, 1e-4f);
    // Only 15 of these 30 frames are needed to reach 1. Growth without a stop would end at 1.5.
    Frames(30);
    EXPECT_GE(_ik->HeadIk(), 1.0f);
    EXPECT_LT(_ik->HeadIk(), 1.0f + 2 * Step + 1e-4f) << "it stops growing once it reaches 1";
    EXPECT_EQ(Goals().LookAtWeight(), 1);

    // Kept because rounding can let the value pass 1 by up to a step, and the sums below start
    // from where it really stopped.
    const float full = _ik->HeadIk();
    _ik->LookTarget = nullptr;
    Frames(6);
    EXPECT_EQ(Goals().LookAtWeight(), 0) << "the head lets go at once";
    // Six frames take off 6 × 0.033 = 0.2, so about 0.8 is left although the head is already free.
    EXPECT_NEAR(_ik->HeadIk(), full - 6 * 2 * Step, 1e-4f);

    _ik->LookTarget = _other;
    Frames(1);
    // One frame of growth gives back one of the six steps, so the weight is about 0.83. Starting
    // over from zero would give 0.033.
    EXPECT_NEAR(Goals().LookAtWeight(), std::min(1.0, full - 5 * 2 * Step), 1e-4f);
}

TEST_F(IkControllerTest, TheAuthoredRateSetsHowFastTheHeadTurns) {
    GameTest::Field<float>(*_ik, "_ikTranslateSpeed") = 6;
    _ik->LookTarget = _enemy;
    Frames(5);
    // 5 frames × 6 / 60 = 0.5. At the rate of 2 used above it would be only about 0.17.
    EXPECT_NEAR(Goals().LookAtWeight(), 0.5f, 1e-4f);
}

TEST_F(IkControllerTest, WithoutAnAnimatorBesideItSaysSo) {
    Platform::SceneObject* bare = Platform::SceneObject::Create("Bare");
    // Opened just before the bare object gets its controller, so only messages from here on are
    // counted.
    Platform::LogCapture log;
    bare->AddComponent<IkController>()->RightHand = _enemy;
    // Two frames but one message expected: the missing animator is reported once, not on each
    // frame.
    Frames(2);
    ASSERT_EQ(log.Messages(Platform::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Messages(Platform::LogLevel::Error)[0].find("Animator"), std::string::npos);
}

} // namespace
