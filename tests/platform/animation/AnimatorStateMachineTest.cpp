/*
 * Drives whole animators on a small rig, from sets written as JSON text, and checks the state they
 * report and the angles their bones end up at. The shared fixture stores clips under paths, so a
 * set read later can name them. A test then attaches an animator, changes parameters, runs a
 * number of frames and looks at the result. Parameters are set between frames and take effect on
 * the next one that runs, so the frame counts are part of what is checked. Clips mostly hold one
 * bone at one angle, and a measured angle therefore tells which clip, or what mixture of two, is
 * showing.
 */
#include "AnimationFixture.h"

#include "platform/core/Log.h"

#include <functional>
#include <optional>
#include <vector>

using namespace Platform;
using AnimationTest::AnimationFixture;

namespace {

// Punch0 and Punch1 last 0.5 s; at 60 frames a second a punch reaches its exit time
// of 0.9 on its 28th frame.
const char* EnemySet = R"({ "name": "Enemy",
  "parameters": [ { "name": "Speed", "type": "float", "default": 0 },
                  { "name": "Punch", "type": "trigger" },
                  { "name": "Dead", "type": "bool", "default": false },
                  { "name": "PunchAnim", "type": "int", "default": 0 } ],
  "defaultState": "Locomotion",
  "states": [
    { "name": "Locomotion", "blend": { "parameter": "Speed", "clips": [
        { "clip": "t/idle.clip.json", "threshold": 0 }, { "clip": "t/run.clip.json", "threshold": 1 } ] } },
    { "name": "Punch0", "clip": "t/punch0.clip.json" },
    { "name": "Punch1", "clip": "t/punch1.clip.json" },
    { "name": "Die", "clip": "t/die.clip.json" } ],
  "transitions": [
    { "from": "Any", "to": "Die", "conditions": [ { "parameter": "Dead", "op": "true" } ] },
    { "from": "Any", "to": "Punch0", "duration": PUNCH_FADE, "conditions": [
        { "parameter": "Punch", "op": "trigger" }, { "parameter": "PunchAnim", "op": "equals", "value": 0 },
        { "parameter": "Dead", "op": "false" } ] },
    { "from": "Any", "to": "Punch1", "conditions": [
        { "parameter": "Punch", "op": "trigger" }, { "parameter": "PunchAnim", "op": "equals", "value": 1 },
        { "parameter": "Dead", "op": "false" } ] },
    { "from": "Punch0", "to": "Locomotion", "exitTime": 0.9, "conditions": [] },
    { "from": "Punch1", "to": "Locomotion", "exitTime": 0.9, "conditions": [] } ] })";

// The set text is not valid JSON until this has run, because PUNCH_FADE stands there as a bare
// word. Only the transition from Any to Punch0 takes the fade; the others give no duration.
std::string EnemySetWithFade(float seconds) {
    std::string s = EnemySet;
    // The 10 is the length of the word PUNCH_FADE and must change with it. A fade of 0.2 is
    // written as 0.200000.
    s.replace(s.find("PUNCH_FADE"), 10, std::to_string(seconds));
    return s;
}

// Locomotion clips turn the left leg and punches the right arm, so the two can be measured apart.
// Angles differ between clips that share a bone, otherwise a test could not tell which one is
// playing.
class AnimatorFixture : public AnimationFixture {
public:
    AnimatorFixture() {
        PutClip("t/idle.clip.json", Hold("Idle", "LeftUpperLeg", 0, 1.0f, true));
        PutClip("t/run.clip.json", Hold("Run", "LeftUpperLeg", 40, 0.8f, true));
        // Event times are in seconds, so Hit lies halfway through this half-second clip, well
        // before the exit time at 0.45 s.
        PutClip("t/punch0.clip.json", Hold("Punch0", "RightUpperArm", -90, 0.5f, false, {{0.25f, "Hit"}}));
        PutClip("t/punch1.clip.json", Hold("Punch1", "RightUpperArm", -45, 0.5f, false));
        PutClip("t/die.clip.json", Hold("Die", "Hips", 90, 1.0f, false));
        PutClip("t/glide.clip.json", Hold("Glide", "LeftUpperLeg", -20, 1.0f, true));
        // Unlike the held clips, this one shows its own time in the pose: 90 degrees in one second
        // is 1.5 degrees a frame.
        PutClip("t/swing.clip.json", Swing("Swing", "LeftUpperLeg", 0, 90, 1.0f, false));
    }
    // Keeps the rig in model, which BoneOf, Arm and Leg read. A test that builds its own rig has
    // to assign model itself before using them.
    Animator* MakeEnemy(float punchFade = 0) {
        model = MakeRig();
        return AnimatorOn(model, ReadSet(EnemySetWithFade(punchFade)));
    }
    // The path starts below Hips and must name every bone on the way down, as in
    // Spine/Chest/RightUpperArm. Hips itself cannot be reached this way.
    Transform* BoneOf(const char* name) const {
        return model->GetTransform()->Find(std::string("Hips/") + name);
    }
    Transform* Arm() const { return BoneOf("Spine/Chest/RightUpperArm"); }
    Transform* Leg() const { return BoneOf("LeftUpperLeg"); }

    // Null until a test makes its rig; the bone lookups do not check for that.
    SceneObject* model = nullptr;
};

// ---- parameter changes → state ------------------------------------------------

struct Step {
    // Runs once, before the frames of its step, so the first of those frames already sees the
    // change.
    std::function<void(Animator&)> act;
    int frames;
    const char* state;
    // Left empty, the trigger is not checked for that step.
    std::optional<bool> punchPending = std::nullopt; // the trigger after the frames
};
struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

void None(Animator&) {}
void Punch(Animator& a) {
    a.SetTrigger("Punch");
}

// Each scenario gets a fresh fixture and animator, but the steps within one scenario share them,
// so every step starts from where the last one stopped.
class AnimatorScenarioTest : public ::testing::TestWithParam<Scenario>, public AnimatorFixture {};

TEST_P(AnimatorScenarioTest, ParameterChangesLeadToTheState) {
    // No fade here: the scenarios are about when the state changes, not about how the pose gets
    // there.
    Animator* animator = MakeEnemy();
    int step = 0;
    for (const Step& s : GetParam().steps) {
        s.act(*animator);
        Frames(s.frames);
        EXPECT_EQ(animator->CurrentStateName(), s.state) << "after step " << step;
        if (s.punchPending) {
            // Reading a trigger as a bool tells whether it is still waiting: true while set, false
            // once a transition has consumed it or it was reset.
            EXPECT_EQ(animator->GetBool("Punch"), *s.punchPending) << "after step " << step;
        }
        ++step;
    }
}

// The frame that fires a transition leaves the new state at time 0. A punch is thus 26 frames old
// after 1 + 26 frames, at 26 / 30 = 0.87 of its length and short of 0.9; two more frames pass the
// exit with one to spare for rounding. The second punch in AnyStateDoesNotReenterItself is checked
// after 16 frames, before that exit, so its trigger must still be waiting. PunchAnim 2 matches
// neither punch, which is how a trigger is kept pending on purpose.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, AnimatorScenarioTest,
    ::testing::Values(
        Scenario{"StartsInTheDefaultState", {{None, 1, "Locomotion"}}},
        Scenario{"TriggerFiresItsTransitionAndIsConsumed", {{Punch, 1, "Punch0", false}}},
        Scenario{"ExitTimeReturnsToLocomotion",
                 {{Punch, 1, "Punch0"}, {None, 26, "Punch0"}, {None, 2, "Locomotion"}}},
        Scenario{"TriggerWaitsUntilAConditionHolds",
                 {{[](Animator& a) { a.SetInteger("PunchAnim", 2), Punch(a); }, 3, "Locomotion", true},
                  {[](Animator& a) { a.SetInteger("PunchAnim", 1); }, 1, "Punch1", false}}},
        Scenario{"ResetTriggerCancelsIt",
                 {{[](Animator& a) { a.SetInteger("PunchAnim", 2), Punch(a); }, 1, "Locomotion", true},
                  {[](Animator& a) { a.ResetTrigger("Punch"), a.SetInteger("PunchAnim", 0); }, 1,
                   "Locomotion", false}}},
        Scenario{"AnyStateDoesNotReenterItself",
                 {{Punch, 1, "Punch0"}, {None, 10, "Punch0"}, {Punch, 5, "Punch0", true}}},
        Scenario{"AnyStateFiresFromEveryState",
                 {{Punch, 1, "Punch0"},
                  {[](Animator& a) { a.SetBool("Dead", true); }, 1, "Die"},
                  {Punch, 40, "Die", true}}},
        Scenario{"TimeScaleZeroHoldsTransitions",
                 {{[](Animator& a) { Time::SetTimeScale(0), Punch(a); }, 5, "Locomotion", true},
                  {[](Animator&) { Time::SetTimeScale(1); }, 1, "Punch0", false}}},
        Scenario{"UnscaledAnimatorRunsWhilePaused",
                 {{[](Animator& a) { a.SetUnscaledTime(true), Time::SetTimeScale(0), Punch(a); }, 1, "Punch0",
                   false},
                  {None, 30, "Locomotion"}}},
        Scenario{"DisabledAnimatorHoldsItsState",
                 {{None, 1, "Locomotion"},
                  {[](Animator& a) { a.SetEnabled(false), Punch(a); }, 3, "Locomotion", true},
                  {[](Animator& a) { a.SetEnabled(true); }, 1, "Punch0", false}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- poses ---------------------------------------------------------------------

class AnimatorPoseTest : public ::testing::Test, public AnimatorFixture {};

// The thresholds are 0 and 1 and the clips hold 0 and 40 degrees, so Speed 0.25 gives a quarter of
// 40, which is 10. Speeds 3 and -1 lie outside the thresholds and must give the end clips, not 120
// or -40.
TEST_F(AnimatorPoseTest, BlendFollowsTheFloatParameterAndClampsAtTheEnds) {
    Animator* animator = MakeEnemy();
    struct Case {
        float speed, degrees;
    };
    // All cases run on one animator and jump up and down in speed, so a blend that lagged behind
    // its parameter would miss the angle after a single frame.
    for (Case c : {Case{0, 0}, Case{0.5f, 20}, Case{0.25f, 10}, Case{1, 40}, Case{3, 40}, Case{-1, 0}}) {
        animator->SetFloat("Speed", c.speed);
        Frames(1);
        // Poses blend along the straight path between them, a little off the arc in between.
        EXPECT_NEAR(AngleX(*Leg()), c.degrees, 0.2f) << "speed " << c.speed;
    }
}

// The fade of 0.2 s is 12 frames. They count from the frame after the one that fires, so 6 more
// give half of -90, and a further 7 go one past the end.
TEST_F(AnimatorPoseTest, CrossFadeBlendsFromThePoseItLeaves) {
    Animator* animator = MakeEnemy(0.2f);
    Frames(1);
    animator->SetTrigger("Punch");
    Frames(1); // the transition fires; nothing of the fade has passed yet
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(AngleX(*Arm()), 0, 0.01f);
    Frames(6); // 0.1 s of 0.2
    EXPECT_NEAR(AngleX(*Arm()), -45, 0.5f);
    Frames(7);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(AngleX(*Arm()), -90, 0.01f);

    // A later fade, long after this one ended, takes the pose it leaves afresh (not the
    // rest pose, not the pose the first fade left).
    Frames(30); // past the punch's exit time, back in locomotion without a fade
    // Punch1 is entered first so that the arm is at -45, away from rest, when the next fade
    // begins.
    animator->SetInteger("PunchAnim", 1);
    animator->SetTrigger("Punch");
    Frames(3); // the other punch, without a fade
    EXPECT_NEAR(AngleX(*Arm()), -45, 0.01f);
    animator->SetInteger("PunchAnim", 0);
    animator->SetTrigger("Punch");
    // One frame fires and six fade, which is half the way from -45 to -90. Starting from the rest
    // pose at 0 would give -45 instead, so the angle shows which pose the fade left from.
    Frames(7);
    EXPECT_NEAR(AngleX(*Arm()), -67.5f, 0.5f);
}

// Locomotion has no track for the arm. Without a return to rest the arm would stay at the punch's
// -90 after the state had changed. Rest is set to 10 degrees rather than 0, so a bone merely reset
// to no rotation fails too.
TEST_F(AnimatorPoseTest, BonesWithoutATrackReturnToTheirRestPose) {
    model = MakeRig();
    Arm()->SetLocalRotation(Rotation::Euler(10, 0, 0)); // the rest pose, as the rig was built
    // The animator is attached after the arm is turned, an order MakeEnemy leaves no room for.
    Animator* animator = AnimatorOn(model, ReadSet(EnemySetWithFade(0)));
    animator->SetTrigger("Punch");
    Frames(2);
    EXPECT_NEAR(AngleX(*Arm()), -90, 0.01f);
    Frames(30); // back in Locomotion, whose clips do not move the arm
    EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
    EXPECT_NEAR(AngleX(*Arm()), 10, 0.01f);
}

class FrozenPoseTest : public ::testing::TestWithParam<const char*>, public AnimatorFixture {};

// Disabling the animator and stopping the clock must look the same: 20 frames change nothing, and
// the swing then goes on from where it stood. Six frames later it is at 45 + 6 * 1.5 = 54 degrees;
// had the frozen frames been counted, it would be at 84.
TEST_P(FrozenPoseTest, PoseAndTimeStandStillThenGoOn) {
    std::string how = GetParam();
    model = MakeRig();
    auto set = ReadSet(R"({ "name": "S", "states": [ { "name": "Swing", "clip": "t/swing.clip.json" } ] })");
    Animator* animator = AnimatorOn(model, set);
    Frames(30); // 0.5 s into the swing
    float before = AngleX(*Leg());
    // Everything after this compares with the angle in mid-swing, so the test stops here if the
    // clip is not at its middle.
    ASSERT_NEAR(before, 45, 0.5f);
    if (how == std::string("Disabled")) {
        animator->SetEnabled(false);
    } else {
        Time::SetTimeScale(0);
    }
    Frames(20);
    EXPECT_FLOAT_EQ(AngleX(*Leg()), before);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 0.01f);
    // Both ways of freezing are undone whichever was used; the other call just sets the value that
    // already holds.
    animator->SetEnabled(true);
    Time::SetTimeScale(1);
    Frames(6);
    EXPECT_NEAR(AngleX(*Leg()), 54, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Ways, FrozenPoseTest, ::testing::Values("Disabled", "TimeScaleZero"));

// ---- sets ----------------------------------------------------------------------

class AnimationSetSwitchTest : public ::testing::Test, public AnimatorFixture {};

// Overrides change which clips play, not the states or transitions, so the counts must equal those
// of the base. A key that matches no clip is reported under its JSON path, and the set still loads
// with the other overrides in force.
TEST_F(AnimationSetSwitchTest, OverrideSetReplacesClipsByPathOrNameAndKeepsTheMachine) {
    // The base has to be stored first, as the derived set refers to it by this path.
    PutSet("t/enemy.set.json", ReadSet(EnemySetWithFade(0)));
    ContentReport report("glider.set.json");
    auto glider = ReadSet(R"({ "name": "Glider", "base": "t/enemy.set.json",
        "overrides": { "t/run.clip.json": "t/glide.clip.json", "Punch0": "t/punch1.clip.json",
                       "NoSuchClip": "t/idle.clip.json" } })",
                          &report);
    ASSERT_TRUE(glider);
    ASSERT_EQ(report.Errors().size(), 1u);
    EXPECT_EQ(report.Errors()[0].jsonPath, "/overrides/NoSuchClip");
    EXPECT_EQ(glider->States().size(), 4u);
    EXPECT_EQ(glider->Transitions().size(), 5u);

    model = MakeRig();
    Animator* animator = AnimatorOn(model, glider);
    animator->SetFloat("Speed", 1);
    Frames(1);
    EXPECT_NEAR(AngleX(*Leg()), -20, 0.01f);
    animator->SetTrigger("Punch");
    Frames(1);
    // The state keeps its name while its clip is exchanged: Punch0 now shows the -45 degrees of
    // the other punch.
    EXPECT_EQ(animator->CurrentStateName(), "Punch0");
    EXPECT_NEAR(AngleX(*Arm()), -45, 0.01f);
}

// The leg goes from 20 degrees, the blend at Speed 0.5, to the 80 of the new clip. Both sets
// declare a float named Speed, so its value has to survive the switch.
TEST_F(AnimationSetSwitchTest, SwitchingCrossFadesIntoTheNewDefaultStateAndKeepsSharedParameters) {
    PutClip("t/fly.clip.json", Hold("Fly", "LeftUpperLeg", 80, 1.0f, true));
    auto fly = ReadSet(R"({ "name": "Fly", "parameters": [ { "name": "Speed", "type": "float" } ],
        "states": [ { "name": "Flying", "clip": "t/fly.clip.json" } ] })");
    Animator* animator = MakeEnemy();
    animator->SetFloat("Speed", 0.5f);
    Frames(2);
    ASSERT_NEAR(AngleX(*Leg()), 20, 0.01f);
    animator->SetAnimationSet(fly, 0.2f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Flying");
    EXPECT_TRUE(animator->IsInTransition());
    // The switch is made before the frames run, so the first one already counts towards the fade:
    // 1 + 5 frames are 0.1 s, and halfway from 20 to 80 is 50.
    Frames(5); // 0.1 s of the 0.2 s fade
    EXPECT_NEAR(AngleX(*Leg()), 50, 1.0f);
    Frames(8);
    EXPECT_NEAR(AngleX(*Leg()), 80, 0.01f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
}

// ---- events and warnings ---------------------------------------------------------

class AnimatorEventTest : public ::testing::Test, public AnimatorFixture {};

// Passes begin at 0, 0.5 and 1 s, with Step 0.1 s into each. The run ends before 1.1 s, so Start
// is heard three times and Step twice. An event at time 0 has to be raised on entering the clip
// and again at each wrap.
TEST_F(AnimatorEventTest, ClipEventsFireOncePerPass) {
    PutClip("t/step.clip.json", Hold("Step", "LeftFoot", 0, 0.5f, true, {{0.0f, "Start"}, {0.1f, "Step"}}));
    model = MakeRig();
    auto set = ReadSet(R"({ "name": "S", "states": [ { "name": "Walk", "clip": "t/step.clip.json" } ] })");
    Animator* animator = AnimatorOn(model, set);
    std::vector<std::string> heard;
    animator->OnClipEvent.Subscribe([&](const std::string& name) { heard.push_back(name); });
    Frames(61); // one second after the first frame: two passes of the loop
    EXPECT_EQ(heard, (std::vector<std::string>{"Start", "Step", "Start", "Step", "Start"}));
}

TEST_F(AnimatorEventTest, APunchRaisesItsHitOnce) {
    Animator* animator = MakeEnemy();
    int hits = 0;
    animator->OnClipEvent.Subscribe([&](const std::string& name) { hits += name == "Hit"; });
    Frames(1);
    animator->SetTrigger("Punch");
    // Long enough for the punch to end and locomotion to take over, so a Hit raised again on the
    // way out would be counted.
    Frames(60);
    EXPECT_EQ(hits, 1);
}

// The set declares no parameters and its clip names a bone the rig does not have. Three animators
// make six bad writes and miss the bone three times, yet only two warnings may appear, one for
// each problem. Repeats are therefore held back across animators, not just within one.
TEST_F(AnimatorEventTest, UnknownParametersAndMissingBonesWarnOnceEach) {
    // Made before the animators, so that warnings raised while they are set up are counted as
    // well.
    LogCapture log;
    PutClip("t/tail.clip.json", Hold("Tail", "Tail", 10, 1.0f, true));
    auto set =
        ReadSet(R"({ "name": "Tailed", "states": [ { "name": "Wag", "clip": "t/tail.clip.json" } ] })");
    for (int i = 0; i < 3; ++i) {
        Animator* a = AnimatorOn(MakeRig("Lizard"), set);
        a->SetFloat("Sped", 1);
        a->SetFloat("Sped", 2);
    }
    Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << ::testing::PrintToString(log.Messages(LogLevel::Warning));
}

} // namespace

namespace {

class SetSwitchRestTest : public ::testing::Test, public AnimatorFixture {};

// A bone can lose its track in two ways: the new set knows it but the state playing does not move
// it, or the set does not mention it at all. Both must end at rest instead of keeping the last
// pose of the old set.
TEST_F(SetSwitchRestTest, BonesTheNewSetDoesNotMoveNowFadeBackToTheirRestPose) {
    PutClip("t/wave.clip.json", Hold("Wave", "RightUpperArm", -60, 1.0f, true));
    PutClip("t/kick.clip.json", Hold("Kick", "LeftUpperLeg", 70, 1.0f, true));
    PutClip("t/spin.clip.json", Hold("Spin", "Spine", 30, 1.0f, true));
    auto arms = ReadSet(R"({ "name": "Arms", "states": [ { "name": "Wave", "clip": "t/wave.clip.json" },
                                                      { "name": "Kick", "clip": "t/kick.clip.json" } ] })");
    auto spin =
        ReadSet(R"({ "name": "Spin", "states": [ { "name": "Spin", "clip": "t/spin.clip.json" } ] })");
    Animator* animator = MakeEnemy();
    animator->SetFloat("Speed", 0.5f);
    Frames(2);
    ASSERT_NEAR(AngleX(*Leg()), 20, 0.2f);
    // The leg is one of the new set's bones (Kick moves it), but Wave does not: rest pose.
    animator->SetAnimationSet(arms, 0.1f);
    // The fade of 0.1 s takes 6 frames, so after 10 the pose is the new state's alone. With no
    // default state named, the first one listed, Wave, plays.
    Frames(10);
    EXPECT_NEAR(AngleX(*Leg()), 0, 0.01f);
    EXPECT_NEAR(AngleX(*Arm()), -60, 0.01f);
    // Neither bone is in the next set at all: both go back to rest.
    animator->SetAnimationSet(spin, 0.1f);
    Frames(10);
    EXPECT_NEAR(AngleX(*Arm()), 0, 0.01f);
    EXPECT_NEAR(AngleX(*BoneOf("Spine")), 30, 0.01f);
}

} // namespace
