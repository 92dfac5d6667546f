// The small interface animations and the triggers that play them.

#include "WidgetFixture.h"

#include "quickprototyping/ButtonAnimationTrigger.h"
#include "quickprototyping/RotateAnimation.h"
#include "quickprototyping/ScaleUpDownAnimation.h"
#include "quickprototyping/ToggleAnimationTrigger.h"
#include "quickprototyping/TweenSettingsExtensions.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace WidgetTest {

using QuickPrototyping::UI::ButtonAnimationTrigger;
using QuickPrototyping::UI::RotateAnimation;
using QuickPrototyping::UI::ScaleUpDownAnimation;
using QuickPrototyping::UI::ToggleAnimationTrigger;
using QuickPrototyping::UI::TweenSettings;
using X = QuickPrototyping::UI::TweenSettingsExtensions;

namespace {

// Only x is read, so a pulse that scaled the axes differently would not be noticed.
float ScaleOf(Platform::SceneObject* o) {
    return o->GetTransform()->LocalScale().x;
}
// The turn about the view axis, in degrees within (-180, 180].
float AngleOf(Platform::SceneObject* o) {
    glm::quat q = o->GetTransform()->Rotation();
    // The z and w parts are the sine and cosine of half the angle, hence the doubling: 0.707 and
    // 0.707 give 90 degrees. This holds only for a turn purely about z.
    float angle = glm::degrees(2 * std::atan2(q.z, q.w));
    return angle > 180 ? angle - 360 : angle;
}

// A frame here lasts an eighth of a second, so Frames(4) is the half second of one way of the
// pulse. With the linear ease each frame on the way up from 1.0 to 1.1 adds 0.025.
class Animations : public WidgetFixture {
protected:
    Animations() { Launch(); }

    // A pulse of 0.5 s up and 0.5 s down with a linear ease, so values are easy to read.
    ScaleUpDownAnimation* Pulse(Platform::SceneObject* o) {
        auto* pulse = o->AddComponent<ScaleUpDownAnimation>();
        X::SetEase(Field<TweenSettings>(*pulse, "_scaleUpSettings"), Platform::Ease::Linear);
        X::SetEase(Field<TweenSettings>(*pulse, "_scaleDownSettings"), Platform::Ease::Linear);
        return pulse;
    }
};

TEST_F(Animations, APulseGrowsByItsFractionAndComesBackOnUnscaledTime) {
    auto* o = Ui("Icon");
    // This pulse keeps its own easing, so only the peak and the end are checked, where the curve
    // does not matter.
    auto* pulse = o->AddComponent<ScaleUpDownAnimation>();
    Platform::Time::SetTimeScale(0); // the upgrade choice pauses the game; the interface keeps moving
    pulse->Play();
    Frames(4);
    EXPECT_NEAR(ScaleOf(o), 1.1f, 1e-5f);
    Frames(4);
    EXPECT_NEAR(ScaleOf(o), 1.0f, 1e-5f);
    EXPECT_FALSE(pulse->CurrentTween().IsActive());
}

TEST_F(Animations, ARotationTurnsToItsAngleAndAYoyoLoopTurnsBack) {
    auto* once = Ui("Once");
    once->AddComponent<RotateAnimation>()->Play();
    auto* twice = Ui("Twice");
    // The object is inactive while the component's fields are changed, so the component first
    // becomes active with the angle and loops already in place.
    twice->SetActive(false);
    auto* back = twice->AddComponent<RotateAnimation>();
    Field<float>(*back, "_endRotation") = 90;
    X::SetLoops(Field<TweenSettings>(*back, "_tweenSettigns"), 2, Platform::LoopType::Yoyo);
    twice->SetActive(true);
    back->Play();
    Frames(8);
    // A half turn can read as 180 or, after a tiny rounding error, as nearly -180, so the sign is
    // dropped.
    EXPECT_NEAR(std::fabs(AngleOf(once)), 180, 1e-2f);
    EXPECT_NEAR(AngleOf(twice), 90, 1e-2f);
    // The second loop runs the turn backwards, so after two seconds in all the angle is 0 again.
    Frames(8);
    EXPECT_NEAR(AngleOf(twice), 0, 1e-2f);
}

TEST_F(Animations, PlayingAgainEndsThePreviousTweenSoOnlyOneDrivesTheRectangle) {
    auto* o = Ui("Icon");
    auto* pulse = Pulse(o);
    pulse->Play();
    Frames(2); // a quarter second: halfway up
    // A copy of the handle, since the animation replaces its own on the next play.
    Platform::Tween first = pulse->CurrentTween();
    pulse->Play();
    EXPECT_FALSE(first.IsActive()) << "the first pulse is not left running beside the second";
    float from = ScaleOf(o);
    Frames(2);
    // The new pulse starts at the present scale but still aims at 1.1, not at a tenth more than
    // where it starts. From 1.05 it is at 1.075 after half the way up.
    EXPECT_NEAR(ScaleOf(o), from + (1.1f - from) / 2, 1e-5f);
    Frames(2);
    EXPECT_NEAR(ScaleOf(o), 1.1f, 1e-5f);
    Frames(4);
    // The way down ends at the original size of 1.0 and not at the scale where the second pulse
    // began.
    EXPECT_NEAR(ScaleOf(o), 1.0f, 1e-5f);
}

TEST_F(Animations, PlayingAPausedAnimationDoesNotLeaveThePausedTweenAlive) {
    auto* pulse = Pulse(Ui("Icon"));
    pulse->Play();
    Frames(1);
    // A paused tween never finishes by itself, so if it were not ended here it would stay alive
    // beside the new one.
    pulse->TogglePause();
    Platform::Tween paused = pulse->CurrentTween();
    pulse->Play();
    EXPECT_FALSE(paused.IsActive());
    EXPECT_TRUE(pulse->CurrentTween().IsPlaying());
}

struct ControlCase {
    const char* name;
    // Called at scale 1.05, on the way up.
    std::function<void(ScaleUpDownAnimation&)> control; // a quarter second into the pulse
    float after;                                        // the scale a quarter second later
    bool active;
};
// The test framework finds this by argument type and prints the case name when a test fails, in
// place of raw bytes.
void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.name;
}

class Controls : public Animations, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(Controls, ActOnTheRunningPulse) {
    auto* o = Ui("Icon");
    auto* pulse = Pulse(o);
    pulse->Play();
    Frames(2);
    GetParam().control(*pulse);
    Frames(2);
    EXPECT_NEAR(ScaleOf(o), GetParam().after, 1e-5f);
    EXPECT_EQ(pulse->CurrentTween().IsActive(), GetParam().active);
}

// Completing ends the whole pulse, up and down, so the scale is 1.0 and not the peak. A pause
// leaves the tween active but still. Two toggles cancel out, and after two more frames the scale
// is 1.1 with the way down still ahead, so the tween is active. The names become parts of test
// names and must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Calls, Controls,
    ::testing::Values(ControlCase{"StopLeavesItWhereItIs", [](auto& p) { p.Stop(); }, 1.05f, false},
                      ControlCase{"CompleteJumpsToTheEnd", [](auto& p) { p.Complete(); }, 1.0f, false},
                      ControlCase{"TogglePauseHolds", [](auto& p) { p.TogglePause(); }, 1.05f, true},
                      ControlCase{"TogglePauseTwiceResumes",
                                  [](auto& p) {
                                      p.TogglePause();
                                      p.TogglePause();
                                  },
                                  1.1f, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Animations, APressDuringAPulseRestartsItFromTheCurrentSize) {
    auto* o = Ui("Button");
    auto* button = o->AddComponent<Platform::Button>();
    Pulse(o);
    o->AddComponent<ButtonAnimationTrigger>();
    button->Click();
    // Three frames of 0.025 give 1.075.
    Frames(3); // 1.075 on the way up
    button->Click();
    EXPECT_NEAR(ScaleOf(o), 1.075f, 1e-5f) << "stopped where it was";
    // The full half second is spent on the remaining 0.025. A pulse that merely went on would have
    // peaked after one frame and be on its way down by now.
    Frames(4);
    EXPECT_NEAR(ScaleOf(o), 1.1f, 1e-5f) << "a whole new pulse up from there";
    Frames(4);
    EXPECT_NEAR(ScaleOf(o), 1.0f, 1e-5f);
}

TEST_F(Animations, ADisabledButtonTriggerPlaysNothing) {
    auto* o = Ui("Button");
    auto* button = o->AddComponent<Platform::Button>();
    Pulse(o);
    // Only the trigger is off. The button still takes the click, so a scale of 1.0 shows that the
    // trigger ignored it.
    o->AddComponent<ButtonAnimationTrigger>()->SetEnabled(false);
    button->Click();
    Frames(2);
    EXPECT_FLOAT_EQ(ScaleOf(o), 1.0f);
}

// The first two flags are applied to the toggle and not to the trigger, which stays enabled in
// every case.
struct ToggleCase {
    const char* name;
    bool interactable;
    bool toggleEnabled;
    bool plays;
};
void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.name;
}

class ToggleTrigger : public Animations, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTrigger, PlaysOnlyForAClickTheToggleTakes) {
    auto* o = Ui("Toggle");
    auto* toggle = o->AddComponent<Platform::Toggle>();
    Pulse(o);
    o->AddComponent<ToggleAnimationTrigger>();
    toggle->SetInteractable(GetParam().interactable);
    toggle->SetEnabled(GetParam().toggleEnabled);
    Click(o);
    Frames(2);
    // A pulse that played would stand at 1.05 by now, so any growth at all tells the cases apart.
    EXPECT_EQ(ScaleOf(o) > 1.0f, GetParam().plays);
}

INSTANTIATE_TEST_SUITE_P(Toggles, ToggleTrigger,
                         ::testing::Values(ToggleCase{"Interactable", true, true, true},
                                           ToggleCase{"NotInteractable", false, true, false},
                                           ToggleCase{"ToggleDisabled", true, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Animations, AnAnimationOffAnInterfaceObjectReportsItAndPlaysNothing) {
    // Created without a rectangle transform, unlike the interface objects in the other tests.
    auto* o = Platform::SceneObject::Create("World");
    auto* pulse = o->AddComponent<ScaleUpDownAnimation>();
    // The error is counted before Play, so it has to come from adding the component.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    pulse->Play();
    Frames(2);
    // The handle can be asked even though no tween was ever started, and it reports itself as
    // inactive.
    EXPECT_FALSE(pulse->CurrentTween().IsActive());
    EXPECT_FLOAT_EQ(ScaleOf(o), 1.0f);
}

} // namespace
} // namespace WidgetTest
