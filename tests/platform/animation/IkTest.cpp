#include "AnimationFixture.h"

#include "platform/animation/IAnimatorIk.h"
#include "platform/animation/LookAtIk.h"
#include "platform/animation/TwoBoneIk.h"

#include <glm/geometric.hpp>

using namespace Platform;
using AnimationTest::AnimationFixture;

namespace {

// ---- the two-bone solve ------------------------------------------------------------

// A leg of two 0.45 m bones hanging from (0.1, 0.95, 0), straight down, facing +z.
class TwoBoneFixture : public AnimationFixture {
public:
    TwoBoneFixture() {
        SceneObject* model = MakeRig();
        Transform* hips = model->GetTransform()->Find("Hips");
        // Each bone is looked up below the one before it, so the three pointers are parent, child
        // and grandchild, in the order Solve takes them.
        upper = hips->Find("RightUpperLeg");
        lower = upper->Find("RightLowerLeg");
        end = lower->Find("RightFoot");
    }
    // Measured between joint positions, so a solve that shifted a bone instead of turning it would
    // show as a changed length.
    float UpperLength() const { return glm::length(lower->Position() - upper->Position()); }
    float LowerLength() const { return glm::length(end->Position() - lower->Position()); }

    Transform* upper = nullptr;
    Transform* lower = nullptr;
    Transform* end = nullptr;
};

struct ReachCase {
    const char* name;
    glm::vec3 target;
    float weight;
    // Differs from the target when the goal is out of reach or the weight is below 1. At weight
    // 0.5 the foot goes from (0.1, 0.05, 0) halfway to (0.1, 0.45, 0.2), which is (0.1, 0.25,
    // 0.1).
    glm::vec3 expectedEnd;
};

class TwoBoneIkTest : public ::testing::TestWithParam<ReachCase>, public TwoBoneFixture {};

TEST_P(TwoBoneIkTest, EndLandsWhereTheGoalAndWeightSay) {
    const ReachCase& c = GetParam();
    // The leg starts straight and so has no bend plane of its own; the last argument says which
    // way the knee should go.
    TwoBoneIk::Solve(*upper, *lower, *end, c.target, c.weight, {0, 0, 1});
    glm::vec3 at = end->Position();
    EXPECT_NEAR(glm::length(at - c.expectedEnd), 0, 2e-3f)
        << "end at " << at.x << ", " << at.y << ", " << at.z;
    // Rotations only: the bones keep their lengths.
    EXPECT_NEAR(UpperLength(), 0.45f, 1e-4f);
    EXPECT_NEAR(LowerLength(), 0.45f, 1e-4f);
}

// The hip is at (0.1, 0.95, 0) and the foot starts at (0.1, 0.05, 0); the leg is 0.9 m.
INSTANTIATE_TEST_SUITE_P(
    Goals, TwoBoneIkTest,
    ::testing::Values(ReachCase{"Reachable", {0.1f, 0.35f, 0.3f}, 1, {0.1f, 0.35f, 0.3f}},
                      ReachCase{"ReachableToTheSide", {0.5f, 0.5f, 0.1f}, 1, {0.5f, 0.5f, 0.1f}},
                      ReachCase{"UnreachableStretchesTowardIt",
                                {0.1f, 0.95f - 3.0f, 0},
                                1,
                                {0.1f, 0.95f - 0.9f * TwoBoneIk::MaxStretch, 0}},
                      ReachCase{"UnreachableSideways",
                                {2.1f, 0.95f, 0},
                                1,
                                {0.1f + 0.9f * TwoBoneIk::MaxStretch, 0.95f, 0}},
                      ReachCase{"ZeroWeightLeavesThePose", {0.1f, 0.35f, 0.3f}, 0, {0.1f, 0.05f, 0}},
                      ReachCase{"HalfWeightGoesHalfWay", {0.1f, 0.45f, 0.2f}, 0.5f, {0.1f, 0.25f, 0.1f}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class TwoBonePlaneTest : public ::testing::Test, public TwoBoneFixture {};

TEST_F(TwoBonePlaneTest, StraightLimbBendsTowardTheHintAndABentOneKeepsItsPlane) {
    TwoBoneIk::Solve(*upper, *lower, *end, {0.1f, 0.45f, 0}, 1, {0, 0, 1});
    // The goal is 0.5 m below the hip. With two 0.45 m bones the knee sits sqrt(0.45² - 0.25²),
    // about 0.37 m, off the line from hip to foot, so 0.1 is passed with room to spare.
    EXPECT_GT(lower->Position().z, 0.1f) << "the knee should come forward";
    // Bent already: a new goal keeps the knee forward, whatever the hint says.
    TwoBoneIk::Solve(*upper, *lower, *end, {0.1f, 0.35f, 0.1f}, 1, {0, 0, -1});
    // Kept forward, the knee is near z = 0.38; flipped to the side of the new hint it would be
    // near -0.28.
    EXPECT_GT(lower->Position().z, 0.1f);
    EXPECT_NEAR(glm::length(end->Position() - glm::vec3(0.1f, 0.35f, 0.1f)), 0, 2e-3f);
}

// ---- look-at -----------------------------------------------------------------------

struct LookCase {
    const char* name;
    glm::vec3 target; // seen from the head at (0, 1.7, 0), which faces +z
    float weight;
    float headTurn; // degrees of yaw of the face, toward +x positive
    // Half of headTurn in each case. The head hangs below the neck, so its yaw already contains
    // this share and the head adds only the other half.
    float neckTurn;
};

class LookAtTest : public ::testing::TestWithParam<LookCase>, public AnimationFixture {};

TEST_P(LookAtTest, FaceTurnsByTheWeightedShareWithTheNeckTakingHalf) {
    const LookCase& c = GetParam();
    Transform* chest = MakeRig()->GetTransform()->Find("Hips/Spine/Chest");
    Transform* neck = chest->Find("Neck");
    Transform* head = neck->Find("Head");
    // The expected angles assume a head at 1.7 m, the height of the targets. A rig with other
    // proportions stops here instead of failing later on a puzzling angle.
    ASSERT_NEAR(head->Position().y, 1.7f, 1e-4f);
    LookAtIk::Solve(neck, *head, c.target, c.weight);
    // With x first and z second, zero is straight along +z and +x counts as positive. The target
    // (1, 1.7, -5) lies at about 169 degrees, which the solve holds to 90.
    auto yaw = [](const Transform& t) { return glm::degrees(std::atan2(t.Forward().x, t.Forward().z)); };
    EXPECT_NEAR(yaw(*head), c.headTurn, 0.1f);
    EXPECT_NEAR(yaw(*neck), c.neckTurn, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Weights, LookAtTest,
    ::testing::Values(LookCase{"ZeroWeight", {5, 1.7f, 5}, 0, 0, 0},
                      LookCase{"FullWeightFacesTheTarget", {5, 1.7f, 5}, 1, 45, 22.5f},
                      LookCase{"HalfWeightTurnsHalfWay", {5, 1.7f, 5}, 0.5f, 22.5f, 11.25f},
                      LookCase{"BehindIsLimited", {1, 1.7f, -5}, 1, 90, 45},
                      LookCase{"WeightAboveOneCountsAsOne", {-5, 1.7f, 5}, 7, -45, -22.5f}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- the IK pass of an animator ----------------------------------------------------------

class ReachForTarget : public Behaviour, public IAnimatorIk {
public:
    glm::vec3 target{0};
    int calls = 0;
    void OnAnimatorIk(Animator& animator) override {
        // Counted so the test can tell one call per frame from none or several.
        ++calls;
        animator.SetIkPosition(IkGoal::LeftHand, target);
        animator.SetIkPositionWeight(IkGoal::LeftHand, 1);
        animator.SetIkRotation(IkGoal::LeftHand, Rotation::Euler(0, 90, 0));
        animator.SetIkRotationWeight(IkGoal::LeftHand, 1);
    }
};

class AnimatorIkTest : public ::testing::Test, public AnimationFixture {};

TEST_F(AnimatorIkTest, HooksBesideTheAnimatorSetGoalsSolvedAfterEachSampledPose) {
    // The clip holds the arm out in front; IK then moves the hand from there every frame.
    PutClip("t/reach.clip.json", Hold("Reach", "LeftUpperArm", -90, 1.0f, true));
    auto set = ReadSet(R"({ "name": "S", "states": [ { "name": "Reach", "clip": "t/reach.clip.json" } ] })");
    SceneObject* model = MakeRig();
    Animator* animator = AnimatorOn(model, set);
    // The hook is only added to the animator's own object; the test never hands it to the
    // animator, which has to find it there.
    auto* hook = model->AddComponent<ReachForTarget>();
    hook->target = {-0.2f, 1.2f, 0.4f};
    Transform* hand = model->GetTransform()->Find("Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand");
    // Several frames show that the result does not drift: each solve must end on the same point,
    // whatever the frame before left in the bones.
    for (int frame = 1; frame <= 3; ++frame) {
        Frames(1);
        EXPECT_EQ(hook->calls, frame);
        EXPECT_NEAR(glm::length(hand->Position() - hook->target), 0, 2e-3f) << "frame " << frame;
        EXPECT_NEAR(Rotation::Angle(hand->Rotation(), Rotation::Euler(0, 90, 0)), 0, 0.1f);
    }
    hook->SetEnabled(false);
    // The weights are cleared by hand too, so the check below does not depend on whether goals
    // outlive the hook that set them.
    animator->SetIkPositionWeight(IkGoal::LeftHand, 0);
    animator->SetIkRotationWeight(IkGoal::LeftHand, 0);
    Frames(1);
    EXPECT_EQ(hook->calls, 3);
    // Without goals the sampled pose stands: the arm held straight out in front.
    EXPECT_NEAR(hand->Position().z, 0.6f, 1e-3f);
}

// The hooks beside an animator are looked for again whenever one is made or destroyed:
// one added after the animator ran is called from the next write, and one destroyed is
// never called again, while the other goes on.
class TallyIk : public Behaviour, public IAnimatorIk {
public:
    int* tally = nullptr;
    void OnAnimatorIk(Animator&) override { ++*tally; }
};

TEST_F(AnimatorIkTest, HooksMadeOrDestroyedWhileTheAnimatorRunsAreFoundOrDropped) {
    PutClip("t/reach.clip.json", Hold("Reach", "LeftUpperArm", -90, 1.0f, true));
    auto set = ReadSet(R"({ "name": "S", "states": [ { "name": "Reach", "clip": "t/reach.clip.json" } ] })");
    SceneObject* model = MakeRig();
    AnimatorOn(model, set);
    Frames(2);
    int first = 0;
    int second = 0;
    int elsewhere = 0;
    auto* firstHook = model->AddComponent<TallyIk>();
    firstHook->tally = &first;
    Frames(2);
    EXPECT_EQ(first, 2);
    // One made beside another animator is not this one's.
    SceneObject* other = MakeRig("Other");
    other->AddComponent<TallyIk>()->tally = &elsewhere;
    model->AddComponent<TallyIk>()->tally = &second;
    Frames(1);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(elsewhere, 0);
    SceneObject::DestroyImmediate(firstHook);
    Frames(2);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 3);
}

} // namespace
