// The settings panel as the menu and the level's title page ship it: each row's toggle
// comes before the widget bound to it, each row clicks, the vibration row rumbles, the
// panel starts closed and the gear opens it, and the menu's link only leads to the web.

#include "game/flow/CameraShakeToggle.h"
#include "game/flow/DamageFlashToggle.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Application.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "quickprototyping/MusicToggle.h"
#include "quickprototyping/OpenURLButton.h"
#include "quickprototyping/SfxToggle.h"
#include "quickprototyping/SimpleSettingsButton.h"
#include "quickprototyping/SoundToggle.h"
#include "quickprototyping/VibrationToggle.h"
#include "quickprototyping/VibroToggle.h"
#include "tests/game/GameTestKit.h"
#include "tests/game/ShippedContent.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace QuickPrototyping::UI;

namespace {

// Loads the shipped menu and game scenes and checks the settings panel in each, then the menu's
// web link. A Screen names a scene and where its panel hangs, and the fixture loads that scene
// before each test and releases it afterwards. Tests reach objects through At, which hides the
// difference in parent, and compare a row's components through Kinds. The link test stands outside
// the fixture and loads the menu scene itself.
struct Screen {
    const char* scene;
    const char* page; // the panel's parent below "Interface", or "" for the interface itself
};
// GoogleTest finds this overload by the argument's type and prints the scene's name for a
// parameter, where it would otherwise dump the struct's bytes.
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.scene;
}

class SettingsPanel : public ::testing::TestWithParam<Screen> {
protected:
    // Runs once before the suite's first test, while the assets and the scene are set up anew for
    // each test.
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override {
        ShippedContent::UseAssets();
        // The host needs its source before LoadScene, which looks the scene up by name.
        _host.SetSceneSource(&_source);
        _host.LoadScene(GetParam().scene);
    }
    void TearDown() override { ShippedContent::Release(_host); }
    // Puts the screen's page in front of the path: "SettingsPanel/Music" stays as it is for the
    // menu and becomes "StartPage/SettingsPanel/Music" for the game. A path that leads nowhere
    // gives null, but the scene must have an object named "Interface".
    Platform::SceneObject* At(const std::string& path) const {
        std::string full =
            std::string(GetParam().page).empty() ? path : std::string(GetParam().page) + "/" + path;
        Platform::Transform* t = Platform::SceneObject::Find("Interface")->GetTransform()->Find(full);
        return t != nullptr ? t->GetSceneObject() : nullptr;
    }
    // The kinds of a row's settings components, in order; its transform and picture left out.
    static std::vector<std::string> Kinds(Platform::SceneObject* o) {
        std::vector<std::string> kinds;
        for (const auto& c : o->Components()) {
            const Platform::Component* p = c.get();
            // The first cast that fits names the component, so a type derived from two of these
            // would get the earlier name.
            kinds.push_back(dynamic_cast<const Platform::Toggle*>(p)          ? "Toggle"
                            : dynamic_cast<const MusicToggle*>(p)             ? "Music"
                            : dynamic_cast<const SoundToggle*>(p)             ? "Sound"
                            : dynamic_cast<const VibrationToggle*>(p)         ? "Vibration"
                            : dynamic_cast<const VibroToggle*>(p)             ? "Rumble"
                            : dynamic_cast<const Game::CameraShakeToggle*>(p) ? "CameraShake"
                            : dynamic_cast<const Game::DamageFlashToggle*>(p) ? "DamageFlash"
                            : dynamic_cast<const SfxToggle*>(p)               ? "Click"
                                                                              : "");
            // An empty name means no cast fitted. Dropping it keeps such components from upsetting
            // the comparison, so a new kind of settings component goes unnoticed until it gets a
            // cast above.
            if (kinds.back().empty()) {
                kinds.pop_back();
            }
        }
        return kinds;
    }

    // Declared before the host, so it is built first and outlives it.
    Platform::LogCapture _log;
    Platform::SceneHost _host;
    Platform::PhysicsWorld _world;
    Platform::JsonSceneSource _source;
};

TEST_P(SettingsPanel, EveryRowTogglesFirstThenItsSettingThenAClick) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> rows{
        {"Music", {"Toggle", "Music", "Click"}},
        {"Sound", {"Toggle", "Sound", "Click"}},
        {"Vibration", {"Toggle", "Vibration", "Rumble", "Click"}}, // rumbles once it is on
        {"CameraShake", {"Toggle", "CameraShake", "Click"}},
        {"DamageFlash", {"Toggle", "DamageFlash", "Click"}}};
    for (const auto& [name, kinds] : rows) {
        Platform::SceneObject* row = At("SettingsPanel/" + name);
        ASSERT_NE(row, nullptr) << name;
        // Comparing whole lists checks the order and also catches a missing or doubled component.
        EXPECT_EQ(Kinds(row), kinds) << name;
        auto* click = row->GetComponent<SfxToggle>();
        EXPECT_NE(GameTest::Field<std::shared_ptr<Platform::AudioClip>>(*click, "_audioClip"), nullptr)
            << name;
    }
    // Each logged error becomes a failure of its own, so one run shows them all.
    for (const std::string& e : _log.Messages(Platform::LogLevel::Error)) {
        ADD_FAILURE() << e;
    }
}

TEST_P(SettingsPanel, StartsClosedAndTheGearOpensItToItsAuthoredSizes) {
    Platform::SceneObject* gear = At("Settings");
    ASSERT_NE(gear, nullptr);
    auto* button = gear->GetComponent<SimpleSettingsButton>();
    ASSERT_NE(button, nullptr);
    auto* panel = dynamic_cast<Platform::RectTransform*>(At("SettingsPanel")->GetTransform());
    // Closed means a scale of zero here, so the panel and its rows can be found and measured
    // before they show.
    EXPECT_EQ(panel->LocalScale(), glm::vec3(0)) << "closed before the first open";
    auto* music = dynamic_cast<Platform::RectTransform*>(At("SettingsPanel/Music")->GetTransform());
    const glm::vec2 authored(580, 100);
    gear->GetComponent<Platform::Button>()->Click();
    // The button counts as shown right after the click, before a frame has run; the panel's scale
    // is only read after the loop's 60 frames, one second.
    EXPECT_TRUE(button->IsShown());
    for (int i = 0; i < 60; ++i) {
        _host.Frame(1.0 / 60);
    }
    // Compared exactly, so the opening has to end on a scale of 1 and not merely near it.
    EXPECT_EQ(panel->LocalScale(), glm::vec3(1));
    EXPECT_EQ(music->SizeDelta(), authored);
}

// Two screens give each test above two runs. The scene name ends the test's name, so it must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, SettingsPanel,
                         ::testing::Values(Screen{"Menu", ""}, Screen{"Game", "StartPage"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.scene); });

TEST(MenuLink, LeadsToAWebAddress) {
    ShippedContent::RegisterTypes();
    ShippedContent::UseAssets();
    Platform::SceneHost host;
    Platform::PhysicsWorld world;
    Platform::JsonSceneSource source;
    host.SetSceneSource(&source);
    host.LoadScene("Menu");
    Platform::Transform* page = Platform::SceneObject::Find("Interface")->GetTransform()->Find("Page");
    ASSERT_NE(page, nullptr);
    auto* link = page->GetSceneObject()->GetComponent<OpenURLButton>();
    ASSERT_NE(link, nullptr);
    // Only asks whether the address could be opened; nothing is launched.
    EXPECT_TRUE(Platform::Application::IsOpenableUrl(GameTest::Field<std::string>(*link, "_url")));
    ShippedContent::Release(host);
}

} // namespace
