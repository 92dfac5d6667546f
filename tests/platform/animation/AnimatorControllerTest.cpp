// The state machine frame by frame: on which advance a transition fires and an event is
// raised. A state machine that waits for its inputs to change must fire on exactly the
// advance where they did, never one later.
#include "AnimationFixture.h"

#include "platform/animation/AnimatorController.h"

#include <functional>
#include <optional>
#include <vector>

using namespace Platform;
using AnimationTest::AnimationFixture;

namespace {

using Op = AnimationSet::Op;

enum State { Move, Act, Wait, Back };
enum Parameter { Speed, Go, Flag, Level };

// Lengths and steps are powers of two, so the normalised times below are exact.
std::shared_ptr<AnimationSet> MakeSet() {
    auto idle = AnimationFixture::Hold("Idle", "Hips", 0, 1.0f, true, {{0.5f, "Tick"}});
    auto run = AnimationFixture::Hold("Run", "Hips", 10, 0.5f, true, {{0.125f, "Step"}});
    auto act = AnimationFixture::Hold("Act", "Hips", 20, 1.0f, false, {{0.0f, "Swing"}, {0.25f, "Hit"}});
    auto back = AnimationFixture::Hold("Back", "Hips", 30, 1.0f, true);
    std::vector<AnimationSet::Parameter> parameters{{"Speed", AnimatorParameterType::Float, 0},
                                                    {"Go", AnimatorParameterType::Trigger, 0},
                                                    {"Flag", AnimatorParameterType::Bool, 0},
                                                    {"Level", AnimatorParameterType::Int, 0}};
    std::vector<AnimationSet::State> states(4);
    states[Move] = {"Move", 1, Speed, {{idle, "", 0, {}}, {run, "", 1, {}}}};
    states[Act] = {"Act", 1, -1, {{act, "", 0, {}}}};
    states[Wait] = {"Wait", 1, -1, {{idle, "", 0, {}}}};
    states[Back] = {"Back", -1, -1, {{back, "", 0, {}}}};
    auto when = [](int parameter, Op op, float value = 0) {
        return AnimationSet::Condition{parameter, op, value};
    };
    std::vector<AnimationSet::Transition> transitions{
        {AnimationSet::AnyState,
         Act,
         0,
         std::nullopt,
         false,
         {when(Go, Op::Trigger), when(Level, Op::Equals, 0)}},
        {AnimationSet::AnyState,
         Act,
         0,
         std::nullopt,
         true,
         {when(Go, Op::Trigger), when(Level, Op::Equals, 1)}},
        {Act, Move, 0.25f, 0.75f, false, {}},
        {Move, Wait, 0, 0.25f, false, {when(Flag, Op::True)}},
        {Wait, Move, 0, 0.5f, false, {when(Level, Op::Equals, 2)}},
        {Wait, Back, 0, 0.75f, false, {}},
        {AnimationSet::AnyState, Back, 0, std::nullopt, false, {when(Level, Op::Equals, 3)}},
        {Back, Move, 0, 0.5f, false, {when(Level, Op::Equals, 4)}}};
    return std::make_shared<AnimationSet>("Machine", parameters, states, transitions, Move);
}

using Act_ = std::function<void(AnimatorParameters&)>;
struct Beat {
    Act_ act;      // before the advance
    float seconds; // of the advance
    const char* state;
    std::optional<float> normalized = std::nullopt;
    std::vector<std::string> events = {};
    std::optional<bool> fading = std::nullopt; // after the advance
};
struct Script {
    const char* name;
    std::vector<Beat> beats;
    bool listenerFires = false; // a listener of "Tick" sets Go
};

void Nothing(AnimatorParameters&) {}
void Fire(AnimatorParameters& p) {
    p.SetTrigger("Go");
}
Act_ SetLevel(int level) {
    return [level](AnimatorParameters& p) { p.SetInteger("Level", level); };
}
Act_ SetSpeed(float speed) {
    return [speed](AnimatorParameters& p) { p.SetFloat("Speed", speed); };
}
Act_ SetFlag(bool on) {
    return [on](AnimatorParameters& p) { p.SetBool("Flag", on); };
}

using Events = std::vector<std::string>;
constexpr float Eighth = 0.125f;

void PrintTo(const Script& script, std::ostream* os) {
    *os << script.name;
}

class AnimatorControllerScriptTest : public ::testing::TestWithParam<Script> {};

TEST_P(AnimatorControllerScriptTest, EachAdvanceFiresAndRaisesWhatItReaches) {
    AnimatorController controller;
    controller.SetSet(MakeSet(), 0);
    Events heard;
    auto sink = [&](const std::string& name) {
        heard.push_back(name);
        if (GetParam().listenerFires && name == "Tick") {
            controller.Parameters().SetTrigger("Go");
        }
    };
    int beat = 0;
    for (const Beat& b : GetParam().beats) {
        b.act(controller.Parameters());
        heard.clear();
        controller.Advance(b.seconds, sink);
        EXPECT_EQ(controller.CurrentStateName(), b.state) << "beat " << beat;
        if (b.normalized) {
            EXPECT_FLOAT_EQ(controller.NormalizedTime(), *b.normalized) << "beat " << beat;
        }
        EXPECT_EQ(heard, b.events) << "beat " << beat;
        if (b.fading) {
            EXPECT_EQ(controller.InFade(), *b.fading) << "beat " << beat;
        }
        ++beat;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, AnimatorControllerScriptTest,
    ::testing::Values(
        // A trigger set while nothing else changes fires on the next advance, once; one
        // that cannot fire in the state it is set in waits, and fires on leaving it.
        Script{"ATriggerFiresOnTheNextAdvanceOnce",
               {{Nothing, Eighth, "Move", Eighth},
                {Nothing, Eighth, "Move", 0.25f},
                {Fire, Eighth, "Act", 0},
                {Nothing, Eighth, "Act", Eighth, {"Swing"}},
                {Fire, Eighth, "Act", 0.25f, {"Hit"}},
                {Nothing, Eighth, "Act", 0.375f},
                {Nothing, 0.375f, "Move", 0},
                {Nothing, Eighth, "Act", 0}}},
        Script{"AnExitTimeFiresOnTheAdvanceThatReachesIt",
               {{Fire, Eighth, "Act", 0},
                {Nothing, 0.5f, "Act", 0.5f, {"Swing", "Hit"}},
                {Nothing, Eighth, "Act", 0.625f},
                {Nothing, Eighth, "Move", 0}}},
        // Act's way back fades over a quarter second; a trigger in the fade fires at once.
        Script{"ACrossFadeRunsItsLengthAndATriggerDuringItFiresAtOnce",
               {{Fire, Eighth, "Act", 0, {}, false},
                {Nothing, 0.75f, "Move", 0, {"Swing", "Hit"}, true},
                {Nothing, Eighth, "Move", Eighth, {}, true},
                {Nothing, Eighth, "Move", 0.25f, {}, false},
                {Nothing, 0.375f, "Move", 0.625f, {"Tick"}, false},
                {Fire, 0.375f, "Act", 0, {}, false},
                {Nothing, 0.75f, "Move", 0, {"Swing", "Hit"}, true},
                {Fire, Eighth, "Act", 0, {}, false}}},
        Script{"AnExitTimeWithAConditionWaitsForBoth",
               {{SetFlag(true), Eighth, "Move", Eighth},
                {Nothing, Eighth, "Wait", 0},
                {SetFlag(false), Eighth, "Wait", Eighth}}},
        Script{"AConditionMetAfterItsExitTimeFiresAtOnce",
               {{Nothing, 0.5f, "Move", 0.5f, {"Tick"}},
                {Nothing, Eighth, "Move", 0.625f},
                {SetFlag(true), Eighth, "Wait", 0}}},
        // In Wait the exit at 0.5 needs Level 2, the one at 0.75 nothing.
        Script{"AnEarlierExitTimeThatFailsDoesNotHideALaterOne",
               {{SetFlag(true), 0.25f, "Wait", 0},
                {Nothing, 0.5f, "Wait", 0.5f, {"Tick"}},
                {Nothing, Eighth, "Wait", 0.625f},
                {Nothing, Eighth, "Back", 0}}},
        Script{"AConditionOfTheEarlierExitMetLateFiresAtOnce",
               {{SetFlag(true), 0.25f, "Wait", 0},
                {Nothing, 0.625f, "Wait", 0.625f, {"Tick"}},
                {SetLevel(2), Eighth, "Move", 0}}},
        // The blend's length follows Speed from the next advance, and so do the events:
        // Run's step at a quarter of the cycle, Idle's tick at the half.
        Script{"TheBlendParameterSetsTheRateAndTheEvents",
               {{Nothing, Eighth / 2, "Move", Eighth / 2},
                {Nothing, Eighth / 2, "Move", Eighth},
                {SetSpeed(1), Eighth, "Move", 0.375f, {"Step"}},
                {SetSpeed(0.5f), Eighth, "Move", 0.375f + Eighth / 0.75f, {"Tick"}},
                {SetSpeed(0), 1.0f, "Move", 1.375f + Eighth / 0.75f, {"Tick"}}}},
        Script{"LoopEventsFireOncePerCycleAndAtMostFourCyclesInOneAdvance",
               {{Nothing, 0.25f, "Move", 0.25f},
                {Nothing, 0.25f, "Move", 0.5f, {"Tick"}},
                {Nothing, 0.25f, "Move", 0.75f},
                {Nothing, 0.25f, "Move", 1.0f},
                {Nothing, 0.25f, "Move", 1.25f},
                {Nothing, 0.25f, "Move", 1.5f, {"Tick"}},
                {Nothing, 2.0f, "Move", 3.5f, {"Tick", "Tick"}},
                {Nothing, 10.0f, "Move", 13.5f, {"Tick", "Tick", "Tick", "Tick"}}}},
        Script{"APausedClockHoldsAPendingTrigger",
               {{Fire, 0, "Move", 0}, {Nothing, 0, "Move", 0}, {Nothing, Eighth, "Act", 0}}},
        Script{"ATriggerAListenerSetsFiresInTheSameAdvance",
               {{Nothing, 0.25f, "Move", 0.25f},
                {Nothing, 0.25f, "Act", 0, {"Tick"}},
                {Nothing, Eighth, "Act", Eighth, {"Swing"}}},
               true},
        Script{"AnAnyStateTransitionAllowedToReenterDoesSoOncePerTrigger",
               {{SetLevel(1), Eighth, "Move", Eighth},
                {Fire, Eighth, "Act", 0},
                {Nothing, 0.25f, "Act", 0.25f, {"Swing", "Hit"}},
                {Fire, Eighth, "Act", 0},
                {Nothing, Eighth, "Act", Eighth, {"Swing"}},
                {Nothing, Eighth, "Act", 0.25f, {"Hit"}}}},
        // Back plays backwards from its start: its time stays at 0, short of its exit.
        Script{"AStatePlayedBackwardsNeverReachesItsExitTime",
               {{SetLevel(3), Eighth, "Back", 0},
                {SetLevel(4), Eighth, "Back", 0},
                {Nothing, 1.0f, "Back", 0},
                {[](AnimatorParameters& p) { p.SetInteger("Level", 0), p.SetTrigger("Go"); }, Eighth, "Act",
                 0}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The values a condition compares are the same whatever path set them: a trigger reset
// before it could fire, a value set back to what it was, or the same value set again,
// never leaves a state machine believing something changed, or missing a change.
TEST(AnimatorControllerParameters, AValueSetAndSetBackIsSeenAsItIsNow) {
    AnimatorController controller;
    controller.SetSet(MakeSet(), 0);
    auto none = [](const std::string&) {};
    controller.Advance(Eighth, none);
    controller.Parameters().SetTrigger("Go");
    controller.Parameters().ResetTrigger("Go");
    controller.Advance(Eighth, none);
    EXPECT_EQ(controller.CurrentStateName(), "Move");
    controller.Parameters().SetInteger("Level", 3);
    controller.Parameters().SetInteger("Level", 0);
    controller.Advance(Eighth, none);
    EXPECT_EQ(controller.CurrentStateName(), "Move");
    controller.Parameters().SetInteger("Level", 0);
    controller.Parameters().SetTrigger("Go");
    controller.Advance(Eighth, none);
    EXPECT_EQ(controller.CurrentStateName(), "Act");
    EXPECT_FALSE(controller.Parameters().GetBool("Go"));
}

} // namespace
