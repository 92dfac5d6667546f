// Authored tween parameters reaching a tween, and the guarded kill.

#include "WidgetFixture.h"

#include "platform/tween/Tweens.h"
#include "quickprototyping/TweenExtensions.h"
#include "quickprototyping/TweenSettingsExtensions.h"

#include <cmath>
#include <functional>

namespace WidgetTest {

using Platform::Ease;
using Platform::LoopType;
using QuickPrototyping::TweenExtensions;
using QuickPrototyping::UI::TweenSettings;
using X = QuickPrototyping::UI::TweenSettingsExtensions;

namespace {

// A float from 0 to 1 over one second, configured by the settings.
class Probe {
public:
    // The tween's callbacks capture this, so a Probe must not be copied or moved and has to
    // outlive the frames its tween plays in. The duration is given to To here, because Apply does
    // not set it.
    explicit Probe(const TweenSettings& settings) {
        tween = X::Apply(Platform::Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f,
                                              settings.Duration()),
                         settings);
        tween.OnComplete([this] { ++completions; });
    }
    float value = 0;
    // Tells a tween that was completed from one that was merely stopped, which the value alone
    // can't always show.
    int completions = 0;
    Platform::Tween tween;
};

// Gives 0.2 at any moment, a value that neither ease in the table gives at the half second where
// the cases look: linear gives 0.5 and the default 0.75.
const Platform::AnimationCurve Flat = Platform::AnimationCurve::Constant(0, 1, 0.2f);

struct ApplyCase {
    const char* name;
    std::function<void(TweenSettings&)> author;
    float at;       // seconds played
    float expected; // the probe's value then
};
void PrintTo(const ApplyCase& c, std::ostream* os) {
    *os << c.name;
}

class Applied : public WidgetFixture, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(Applied, TheTweenPlaysAsTheSettingsSay) {
    TweenSettings settings;
    GetParam().author(settings);
    Probe probe(settings);
    // The division is cut to a whole number of frames, so the times in the table should be
    // multiples of Step: 0.5 s is four frames of 0.125 s.
    Frames(static_cast<int>(GetParam().at / Step));
    EXPECT_NEAR(probe.value, GetParam().expected, 1e-4f);
}

// The default is an ease-out quad, so halfway it gives 1 - 0.5 * 0.5 = 0.75. At 1.25 s a second
// loop is a quarter through: yoyo is on its way back at 0.75, and restart is at 0.25. With a
// duration of 2, half a second is a quarter of the way.
INSTANTIATE_TEST_SUITE_P(
    Settings, Applied,
    ::testing::Values(
        ApplyCase{"DefaultsEaseOutQuad", [](TweenSettings&) {}, 0.5f, 0.75f},
        ApplyCase{"AnEase", [](TweenSettings& s) { X::SetEase(s, Ease::Linear); }, 0.5f, 0.5f},
        ApplyCase{"ACurve", [](TweenSettings& s) { X::SetEase(s, Flat); }, 0.5f, 0.2f},
        ApplyCase{"AnEaseAfterACurveSwitchesBack",
                  [](TweenSettings& s) { X::SetEase(X::SetEase(s, Flat), Ease::Linear); }, 0.5f, 0.5f},
        ApplyCase{"ACurveAfterAnEaseSwitchesOver",
                  [](TweenSettings& s) { X::SetEase(X::SetEase(s, Ease::Linear), Flat); }, 0.5f, 0.2f},
        ApplyCase{"CurveSwitchedOffKeepsTheEase",
                  [](TweenSettings& s) { X::SetUseCurve(X::SetEase(s, Flat), false); }, 0.5f, 0.75f},
        ApplyCase{"NoLoopsEndsAtTheEnd", [](TweenSettings& s) { X::SetEase(s, Ease::Linear); }, 1.5f, 1.0f},
        ApplyCase{"YoyoComesBack",
                  [](TweenSettings& s) { X::SetLoops(X::SetEase(s, Ease::Linear), 2, LoopType::Yoyo); },
                  1.25f, 0.75f},
        ApplyCase{"YoyoEndsWhereItStarted",
                  [](TweenSettings& s) { X::SetLoops(X::SetEase(s, Ease::Linear), 2, LoopType::Yoyo); }, 2.5f,
                  0.0f},
        ApplyCase{"RestartStartsOver",
                  [](TweenSettings& s) { X::SetLoops(X::SetEase(s, Ease::Linear), 2, LoopType::Restart); },
                  1.25f, 0.25f},
        ApplyCase{"TheDurationIsTheBuildersNotApplys",
                  [](TweenSettings& s) { X::SetDuration(X::SetEase(s, Ease::Linear), 2); }, 0.5f, 0.25f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(WidgetFixture, UnscaledSettingsPlayThroughAPauseAndScaledOnesWait) {
    TweenSettings unscaled = TweenSettings::GetUISettings();
    TweenSettings scaled = TweenSettings::GetUISettings();
    // The interface settings ignore the time scale by default, so just this copy has to be
    // changed.
    X::SetIsIndependentUpdate(scaled, false);
    Probe running(unscaled), waiting(scaled);
    // Set after both tweens were made, so they begin alike and the pause is the one thing that
    // parts them.
    Platform::Time::SetTimeScale(0);
    Frames(4); // the interface tweens' half second
    EXPECT_FLOAT_EQ(running.value, 1.0f);
    EXPECT_FLOAT_EQ(waiting.value, 0.0f);
}

// The state the tween is brought to before the guarded kill. Empty is a handle that refers to no
// tween.
enum class State { Running, Paused, Finished, Empty };

struct KillCase {
    const char* name;
    State state;
    bool complete;
    bool activeAfter;
    // In the Running and Paused cases two frames of a linear one-second tween give 0.25, which has
    // to remain unless the kill completes the tween.
    float valueAfter;
    int completionsAfter;
};
void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

class GuardedKill : public WidgetFixture, public ::testing::WithParamInterface<KillCase> {};

TEST_P(GuardedKill, StopsOnlyAPlayingTween) {
    const KillCase& c = GetParam();
    TweenSettings settings;
    X::SetEase(settings, Ease::Linear);
    Probe probe(settings);
    switch (c.state) {
    case State::Running:
        Frames(2);
        break;
    case State::Paused:
        Frames(2);
        probe.tween.Pause();
        break;
    case State::Finished:
        // Ten frames are 1.25 s, so the one-second tween ends by itself. The one completion
        // expected in that case is its own, and the kill must not add another.
        Frames(10);
        break;
    case State::Empty:
        // Killed before the handle is emptied: dropping the handle alone would leave the tween
        // running and moving the value.
        probe.tween.Kill();
        probe.tween = {};
        break;
    }
    TweenExtensions::KillIfActiveAndPlaying(probe.tween, c.complete);
    EXPECT_EQ(probe.tween.IsActive(), c.activeAfter);
    EXPECT_FLOAT_EQ(probe.value, c.valueAfter);
    EXPECT_EQ(probe.completions, c.completionsAfter);
    // A tween that had lost its handle but still ran would show here, and so would a paused one
    // that the call had set going again.
    Frames(2);
    EXPECT_FLOAT_EQ(probe.value, c.valueAfter) << "nothing moves the property afterwards";
}

// Paused tweens are tried with both values of complete, since asking for completion must not get
// round the guard: they stay active at 0.25 with no completion.
INSTANTIATE_TEST_SUITE_P(
    States, GuardedKill,
    ::testing::Values(KillCase{"RunningStaysWhereItIs", State::Running, false, false, 0.25f, 0},
                      KillCase{"RunningCompletedJumpsToTheEnd", State::Running, true, false, 1.0f, 1},
                      KillCase{"PausedIsLeftAlone", State::Paused, false, true, 0.25f, 0},
                      KillCase{"PausedIsNotCompleted", State::Paused, true, true, 0.25f, 0},
                      KillCase{"FinishedDoesNothing", State::Finished, true, false, 1.0f, 1},
                      KillCase{"EmptyDoesNothing", State::Empty, true, false, 0.0f, 0}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace WidgetTest
