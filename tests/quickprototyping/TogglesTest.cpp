// The settings toggles against the stored values they change, through the services that
// keep them, including a preferences file that is missing or damaged.

#include "WidgetFixture.h"

#include "appcore/audio/AudioContainerExtensions.h"
#include "quickprototyping/MusicToggle.h"
#include "quickprototyping/SoundToggle.h"
#include "quickprototyping/VibrationToggle.h"

namespace WidgetTest {

using namespace QuickPrototyping::UI;

namespace {

// Describes one setting so that the same tests run against each. The toggle shows whether the
// setting is on, but the file may hold the opposite sense, so the stored numbers for off and on
// are given separately.
struct BoundCase {
    const char* name;
    // Adds the widget under test. Hiding its type in a function lets one untemplated fixture serve
    // all three widgets.
    std::function<void(Platform::SceneObject*)> add;
    const char* key;
    int storedOff; // what the file holds while the toggle shows off
    int storedOn;
    // Changes the setting as another screen would.
    std::function<void(bool on)> setElsewhere;
};
void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << c.name;
}

void SetGroupMute(const std::shared_ptr<AppCore::IAudioGroup>& group, bool mute) {
    AppCore::AudioContainerExtensions::SetMute(group.get(), mute);
}

// The file stores whether music is muted, the reverse of what the toggle shows: on is stored as 0
// and off as 1. For the same reason setElsewhere passes !on as the mute.
const BoundCase Music{
    "Music",
    [](Platform::SceneObject* o) { o->AddComponent<MusicToggle>(); },
    "AudioSettingsManager.IsMusicMuted",
    1,
    0,
    [](bool on) { SetGroupMute(AppCore::AudioGroupManager::Instance()->MusicGroup(), !on); }};
const BoundCase Sound{
    "Sound",
    [](Platform::SceneObject* o) { o->AddComponent<SoundToggle>(); },
    "AudioSettingsManager.IsDefaultMuted",
    1,
    0,
    [](bool on) { SetGroupMute(AppCore::AudioGroupManager::Instance()->DefaultGroup(), !on); }};
// Stored in the toggle's own sense, so off is 0, on is 1, and setElsewhere passes the value
// straight through.
const BoundCase Vibration{"Vibration",
                          [](Platform::SceneObject* o) { o->AddComponent<VibrationToggle>(); },
                          "AppCore.VibroManager.Enabled",
                          0,
                          1,
                          [](bool on) { AppCore::VibroManager::Instance()->SetEnabled(on); }};

class BoundToggles : public WidgetFixture, public ::testing::WithParamInterface<BoundCase> {
protected:
    // A toggle as content builds it: the host toggle first, then the widget.
    Platform::Toggle* MakeToggle() {
        object = Ui(std::string(GetParam().name) + "Toggle");
        toggle = object->AddComponent<Platform::Toggle>();
        GetParam().add(object);
        Frames(1);
        return toggle;
    }
    // Reads the file afresh, so it shows what was really written and not what a service holds in
    // memory. A key that is not there gives "absent", which keeps it apart from a stored 0. With
    // an extra key the two values are joined by a space, as in "1 7".
    std::string Stored(const char* extra = nullptr) const {
        nlohmann::json doc = StoredOnDisk();
        std::string text = doc.contains(GetParam().key) ? doc[GetParam().key].dump() : "absent";
        if (extra != nullptr) {
            text += doc.contains(extra) ? " " + doc[extra].dump() : " absent";
        }
        return text;
    }

    Platform::SceneObject* object = nullptr;
    Platform::Toggle* toggle = nullptr;
};

TEST_P(BoundToggles, ShowTheStoredChoiceAndAClickStoresTheOtherKeepingEverythingElse) {
    // Written before Launch so that the program starts with it. No widget here knows Other.Choice,
    // so it would vanish if a save wrote out just the known keys. For Music the file goes from "1
    // 7" to "0 7" and back.
    WritePreferences(nlohmann::json{{GetParam().key, GetParam().storedOff}, {"Other.Choice", 7}}.dump());
    Launch();
    MakeToggle();
    EXPECT_FALSE(toggle->IsOn());
    Click(object);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(Stored("Other.Choice"), std::to_string(GetParam().storedOn) + " 7");
    Click(object);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(Stored("Other.Choice"), std::to_string(GetParam().storedOff) + " 7");
}

TEST_P(BoundToggles, TheChoiceSurvivesARestart) {
    Launch();
    MakeToggle();
    // The default is on, so finding the toggle off after the restart can come only from the stored
    // choice.
    ASSERT_TRUE(toggle->IsOn());
    Click(object);
    Relaunch();
    // Makes a new toggle and points object and toggle at it, so the checks don't touch the ones
    // from before the restart.
    MakeToggle();
    EXPECT_FALSE(toggle->IsOn());
}

TEST_P(BoundToggles, WithoutAFileShowTheDefaultAndWriteTheFirstChoice) {
    Launch();
    MakeToggle();
    EXPECT_TRUE(toggle->IsOn());
    // A file that does not exist yet is a normal first start and must not be logged, unlike a
    // damaged one.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);
    Click(object);
    EXPECT_EQ(Stored(), std::to_string(GetParam().storedOff));
}

TEST_P(BoundToggles, ADamagedFileIsKeptAsideTheDefaultShowsAndTheNextChoiceIsStored) {
    // The text breaks off inside a string, so it does not parse even though the first value can be
    // read. For Vibration that 0 would mean off, so the toggle showing on proves that the value
    // was not salvaged.
    const std::string damaged = "{\"" + std::string(GetParam().key) + "\": 0, \"truncated";
    WritePreferences(damaged);
    Launch();
    MakeToggle();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
    Click(object);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(Stored(), std::to_string(GetParam().storedOff));
    EXPECT_EQ(ReadFile(PreferencesPath().string() + ".corrupt"), damaged)
        << "the damaged file is kept as it was";
}

TEST_P(BoundToggles, AClickTheToggleDoesNotTakeChangesNothing) {
    Launch();
    MakeToggle();
    toggle->SetInteractable(false);
    Click(object);
    // Interactable again before the toggle is disabled, so the second click is stopped by the
    // disabled state alone.
    toggle->SetInteractable(true);
    toggle->SetEnabled(false);
    Click(object);
    EXPECT_TRUE(toggle->IsOn());
    // The toggle's own state is not enough: a click that was ignored must not write the default to
    // the file either.
    EXPECT_EQ(Stored(), "absent");
}

TEST_P(BoundToggles, FollowAChangeMadeElsewhereAtOnceOrWhenEnabledAgain) {
    Launch();
    MakeToggle();
    GetParam().setElsewhere(false);
    // No frame runs between the change and this check, so the widget has to be told at once and
    // not find out by polling.
    EXPECT_FALSE(toggle->IsOn());
    // MakeToggle adds the widget after the host toggle, so it is the last component.
    auto* widget = dynamic_cast<Platform::Behaviour*>(object->Components().back().get());
    widget->SetEnabled(false);
    GetParam().setElsewhere(true);
    EXPECT_FALSE(toggle->IsOn()) << "a disabled widget does not listen";
    widget->SetEnabled(true);
    // The change was missed while the widget was disabled, so enabling has to read the setting
    // again as well as listen again.
    EXPECT_TRUE(toggle->IsOn());
}

INSTANTIATE_TEST_SUITE_P(Settings, BoundToggles, ::testing::Values(Music, Sound, Vibration),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WidgetFixture, ABoundToggleBeforeItsHostToggleIsReported) {
    Launch();
    auto* o = Ui("Backwards");
    // Inactive while both are added, so the two components are present when they wake and only
    // their order is wrong.
    o->SetActive(false);
    o->AddComponent<MusicToggle>();
    o->AddComponent<Platform::Toggle>();
    o->SetActive(true);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
}

TEST_F(WidgetFixture, SwitchingVibrationOffSilencesTheNextPattern) {
    Launch();
    auto* o = Ui("VibrationToggle");
    o->AddComponent<Platform::Toggle>();
    o->AddComponent<VibrationToggle>();
    Frames(1);
    AppCore::VibroManager::Instance()->Call(AppCore::VibroType::ImpactLight);
    Click(o);
    AppCore::VibroManager::Instance()->Call(AppCore::VibroType::ImpactLight);
    // One entry for two calls: the first came while vibration was on by default, the second after
    // the click had switched it off.
    EXPECT_EQ(Vibrations(), std::vector<std::string>{"LightImpact"});
}

} // namespace
} // namespace WidgetTest
