// The ready-made buttons, each against what its click reaches.

#include "WidgetFixture.h"

#include "appcore/audio/IAudioStream.h"
#include "platform/audio/AudioSource.h"
#include "quickprototyping/OpenURLButton.h"
#include "quickprototyping/QuitButton.h"
#include "quickprototyping/SfxButton.h"
#include "quickprototyping/SwitchSceneButton.h"
#include "quickprototyping/VibroButton.h"

namespace WidgetTest {

using namespace QuickPrototyping::UI;

namespace {

// The constructor launches the program before the test body runs, so Make can put its objects into
// a running scene. The fixture holds just one button, the one from the latest Make.
class Buttons : public WidgetFixture {
protected:
    Buttons() { Launch(); }

    // A button object whose widget is authored before it first wakes, as content does.
    template <class W> W* Make(const std::function<void(W&)>& author = {}) {
        auto* o = Ui(std::string(W::ContentName));
        // An active object would wake each component as it is added, so the widget would wake
        // before author had filled in its fields.
        o->SetActive(false);
        button = o->AddComponent<Platform::Button>();
        W* widget = o->AddComponent<W>();
        // An empty std::function tests false, so a call without an author leaves the widget with
        // its default fields.
        if (author) {
            author(*widget);
        }
        o->SetActive(true);
        return widget;
    }

    // Null until Make has run, so a test calls Make before it clicks.
    Platform::Button* button = nullptr;
};

// The name becomes the test's suffix, so it has to be unique in the table and made of letters and
// digits.
struct UrlCase {
    const char* name;
    const char* url;
    bool opened;
};
// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UrlCase; a failure then shows the case name instead of raw bytes.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class LinkButton : public Buttons, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(LinkButton, HandsOnlyWebAddressesToTheSystem) {
    // The lambda needs no capture because GetParam is static.
    Make<OpenURLButton>([](OpenURLButton& b) { Field<std::string>(b, "_url") = GetParam().url; });
    button->Click();
    if (GetParam().opened) {
        EXPECT_EQ(opened, std::vector<std::string>{GetParam().url});
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);
    } else {
        // The message is built only when the expectation fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(opened.empty()) << "handed on: " << opened.front();
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1) << "a refusal is reported";
    }
}

// The last two refusals begin with an accepted scheme, so a test of the prefix alone would let
// them through.
INSTANTIATE_TEST_SUITE_P(Addresses, LinkButton,
                         ::testing::Values(UrlCase{"Https", "https://example.org/patchwork-hero", true},
                                           UrlCase{"Http", "http://example.org", true},
                                           UrlCase{"SchemeInCapitals", "HTTPS://EXAMPLE.ORG/", true},
                                           UrlCase{"LocalFile", "file:///etc/passwd", false},
                                           UrlCase{"Script", "javascript:alert(1)", false},
                                           UrlCase{"OtherHandler", "steam://run/1", false},
                                           UrlCase{"Empty", "", false}, UrlCase{"NoHost", "https://", false},
                                           UrlCase{"SpaceHidingAnArgument",
                                                   "https://example.org --new-window file:///", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Buttons, ADisabledButtonWidgetIgnoresClicks) {
    // No address is authored here, so the final count of one relies on the default _url being one
    // that is handed on.
    auto* link = Make<OpenURLButton>();
    link->SetEnabled(false);
    button->Click();
    EXPECT_TRUE(opened.empty());
    link->SetEnabled(true);
    button->Click();
    EXPECT_EQ(opened.size(), 1u) << "enabled again, it hears clicks once, not twice";
}

TEST_F(Buttons, QuitAsksTheProgramToEnd) {
    Make<QuitButton>();
    // A request left over from an earlier test would fail here instead of letting the last check
    // pass by itself.
    EXPECT_FALSE(Platform::Application::IsQuitRequested());
    button->Click();
    EXPECT_TRUE(Platform::Application::IsQuitRequested());
}

TEST_F(Buttons, TheSoundButtonPlaysItsClipOnEveryClickWhateverTheVolume) {
    auto clip = Clip("click");
    Make<SfxButton>([&](SfxButton& b) {
        Field<std::shared_ptr<Platform::AudioClip>>(b, "_audioClip") = clip;
        Field<float>(b, "_volume") = 0;
        Field<float>(b, "_pitch") = 1.5f;
    });
    button->Click();
    button->Click();
    auto streams = AppCore::AudioGroupManager::Instance()->GetStreamsByClip(clip);
    // An assertion that stops the test, since streams[0] is read next.
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_FLOAT_EQ(streams[0]->Settings().Volume(), 0.0f);
    EXPECT_FLOAT_EQ(streams[0]->Settings().Pitch(), 1.5f);
}

TEST_F(Buttons, TheSceneButtonLoadsItsScene) {
    Make<SwitchSceneButton>([](SwitchSceneButton& b) { Field<std::string>(b, "_sceneName") = "Menu"; });
    button->Click();
    // The scene is checked after four frames, not straight after the click.
    Frames(4);
    EXPECT_EQ(AppCore::SceneManager::Instance()->CurrentScene(), "Menu");
    EXPECT_NE(Platform::SceneObject::Find("MenuRoot"), nullptr);
}

TEST_F(Buttons, TheVibrationButtonPlaysItsPatternOnlyWhileVibrationIsOn) {
    Make<VibroButton>(
        [](VibroButton& b) { Field<AppCore::VibroType>(b, "_vibroType") = AppCore::VibroType::ImpactHeavy; });
    button->Click();
    AppCore::VibroManager::Instance()->SetEnabled(false);
    button->Click();
    // One entry for two clicks: the first played the pattern, and the second, with vibration off,
    // added nothing.
    EXPECT_EQ(Vibrations(), std::vector<std::string>{"HeavyImpact"});
}

TEST_F(Buttons, AButtonWidgetWithoutAButtonReportsIt) {
    // The object is already active, so the widget wakes inside AddComponent and the error is
    // logged without a frame being run.
    Ui("Bare")->AddComponent<OpenURLButton>();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

} // namespace
} // namespace WidgetTest
