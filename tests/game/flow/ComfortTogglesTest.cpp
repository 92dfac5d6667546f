// The comfort toggles of the settings panel against the preferences they change,
// including a missing or damaged preferences file.

#include "game/flow/CameraShakeToggle.h"
#include "game/flow/DamageFlashToggle.h"
#include "game/level/ComfortSettings.h"
#include "tests/quickprototyping/WidgetFixture.h"

namespace WidgetTest {

using Game::ComfortSettings;

namespace {

struct ComfortCase {
    const char* name;
    std::function<void(Platform::SceneObject*)> add;
    const char* key;
    // Changes the setting behind the toggle's back, as another part of the game would.
    std::function<void(bool)> setElsewhere;
    std::function<bool()> read;
};
// GoogleTest finds this through the argument's namespace and prints the case name on failure;
// otherwise it would dump the raw bytes of the struct.
void PrintTo(const ComfortCase& c, std::ostream* os) {
    *os << c.name;
}

const ComfortCase Shake{
    "CameraShake", [](Platform::SceneObject* o) { o->AddComponent<Game::CameraShakeToggle>(); },
    ComfortSettings::CameraShakeKey, &ComfortSettings::SetCameraShake, &ComfortSettings::CameraShake};
const ComfortCase Flash{
    "DamageFlash", [](Platform::SceneObject* o) { o->AddComponent<Game::DamageFlashToggle>(); },
    ComfortSettings::DamageFlashKey, &ComfortSettings::SetDamageFlash, &ComfortSettings::DamageFlash};

class ComfortToggles : public WidgetFixture, public ::testing::WithParamInterface<ComfortCase> {
protected:
    // The plain toggle goes on before the component that binds it to the setting, and one frame
    // lets both start. Call it again after Relaunch to get fresh pointers.
    Platform::Toggle* MakeToggle() {
        object = Ui(std::string(GetParam().name) + "Toggle");
        toggle = object->AddComponent<Platform::Toggle>();
        GetParam().add(object);
        Frames(1);
        return toggle;
    }
    // Reads the file on disk, not the values in memory. The result is this setting followed by an
    // unrelated one, such as "1 0", with "absent" for a missing key; the second shows whether a
    // write keeps other entries.
    std::string Stored() const {
        nlohmann::json doc = StoredOnDisk();
        std::string text = doc.contains(GetParam().key) ? doc[GetParam().key].dump() : "absent";
        return text + (doc.contains("AppCore.VibroManager.Enabled")
                           ? " " + doc["AppCore.VibroManager.Enabled"].dump()
                           : " absent");
    }

    Platform::SceneObject* object = nullptr;
    Platform::Toggle* toggle = nullptr;
};

TEST_P(ComfortToggles, ShowTheStoredChoiceAndAClickStoresTheOtherKeepingTheRest) {
    // Written before Launch so that the preferences start out from it. Both values are 0, the
    // opposite of the default, so a toggle that ignored the file would show up as on.
    WritePreferences(nlohmann::json{{GetParam().key, 0}, {"AppCore.VibroManager.Enabled", 0}}.dump());
    Launch();
    MakeToggle();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(GetParam().read());
    Click(object);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(GetParam().read());
    EXPECT_EQ(Stored(), "1 0");
    Click(object);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(Stored(), "0 0");
}

TEST_P(ComfortToggles, AreOnWithoutAFileAndTheChoiceSurvivesARestart) {
    Launch();
    MakeToggle();
    EXPECT_TRUE(toggle->IsOn());
    // A missing file is the normal first start and must not be reported as damage.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);
    Click(object);
    Relaunch();
    MakeToggle();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(GetParam().read());
}

TEST_P(ComfortToggles, ADamagedFileShowsTheDefaultWithAWarningAndTheNextChoiceIsStored) {
    // The text breaks off inside a string, after a complete 0 for this setting. The toggle must
    // still show on, which proves that nothing is salvaged from a damaged file.
    const std::string damaged = "{\"" + std::string(GetParam().key) + "\": 0, \"trunc";
    WritePreferences(damaged);
    Launch();
    MakeToggle();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
    Click(object);
    // From the default of on, one click stores 0. The other key is absent because the new file
    // starts empty.
    EXPECT_EQ(Stored(), "0 absent");
    // The damaged text is kept unchanged beside the new file, so storing the next choice does not
    // destroy it.
    EXPECT_EQ(ReadFile(PreferencesPath().string() + ".corrupt"), damaged);
}

TEST_P(ComfortToggles, FollowAChangeMadeElsewhereAndIgnoreClicksWhenNotInteractable) {
    Launch();
    MakeToggle();
    GetParam().setElsewhere(false);
    EXPECT_FALSE(toggle->IsOn());
    toggle->SetInteractable(false);
    Click(object);
    // The setting was already false, so a click that got through would have turned it on.
    EXPECT_FALSE(GetParam().read());
    toggle->SetInteractable(true);
    // Both comfort toggles are reached through BoundToggle, which lets one test body serve both
    // cases.
    object->GetComponent<QuickPrototyping::UI::BoundToggle>()->SetEnabled(false);
    GetParam().setElsewhere(true);
    EXPECT_FALSE(toggle->IsOn()) << "a disabled toggle does not listen";
    // Enabling must read the setting again, since the change made meanwhile was not heard.
    object->GetComponent<QuickPrototyping::UI::BoundToggle>()->SetEnabled(true);
    EXPECT_TRUE(toggle->IsOn()) << "and catches up when enabled";
}

INSTANTIATE_TEST_SUITE_P(Cases, ComfortToggles, ::testing::Values(Shake, Flash),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace

} // namespace WidgetTest
