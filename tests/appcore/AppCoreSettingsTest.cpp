/*
 * Checks where AppCoreSettings::Instance() gets its answer: settings put in by SetInstance, an
 * asset under the content root, or defaults made in memory. Most tests choose the source by
 * switching the content root and then look at the fields and at the errors logged. Lifetime
 * matters as well, because callers hold the settings by shared pointer and SetInstance does not
 * keep them alive.
 */
#include "AppCoreFixture.h"

#include "appcore/HostJsonClient.h"
#include "appcore/LibraryJsonClient.h"
#include "appcore/VornellVibroClient.h"

using namespace AppCore;
using namespace AppCoreTests;
using Platform::LogLevel;

using AppCoreSettingsTest = AppCoreFixture;

TEST_F(AppCoreSettingsTest, WithoutAnAssetTheDefaultsAreMadeInMemory) {
    auto settings = AppCoreSettings::Instance();

    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->initialization.appInitializer, nullptr);
    EXPECT_TRUE(settings->json.enabled);
    EXPECT_EQ(settings->json.client, nullptr);
    EXPECT_TRUE(settings->sceneManagement.loadFirstSceneAsync);
    EXPECT_EQ(settings->sceneManagement.firstSceneLoadCondition, nullptr);
    EXPECT_EQ(settings->sceneManagement.firstScene, "Game");
    EXPECT_TRUE(settings->vibro.enabled);
    EXPECT_EQ(settings->vibro.client, nullptr);
    // Having no asset is a normal case and logs no error, unlike an asset that cannot be used.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AppCoreSettingsTest, ReadsGiveTheSameAssetUntilItIsGone) {
    auto first = AppCoreSettings::Instance();
    EXPECT_EQ(AppCoreSettings::Instance(), first);

    auto own = std::make_shared<AppCoreSettings>();
    own->sceneManagement.firstScene = "Menu";
    AppCoreSettings::SetInstance(own);
    EXPECT_EQ(AppCoreSettings::Instance(), own);

    // SetInstance leaves ownership with the caller. Once own is dropped the settings are gone, and
    // the next read falls back to "Game" instead of the "Menu" set above.
    std::weak_ptr<AppCoreSettings> watch = own;
    own.reset();
    ASSERT_TRUE(watch.expired());
    auto reloaded = AppCoreSettings::Instance();
    EXPECT_EQ(reloaded->sceneManagement.firstScene, "Game");

    // Loaded settings last while somebody holds them, so the test lets go of both of its pointers
    // and clears the library's cache before it expects them to expire. first is dropped too
    // because it may be the same object.
    std::weak_ptr<AppCoreSettings> library = reloaded;
    reloaded.reset();
    first.reset();
    Platform::AssetLibrary::ClearCache();
    EXPECT_TRUE(library.expired());
    EXPECT_NE(AppCoreSettings::Instance(), nullptr);
}

TEST_F(AppCoreSettingsTest, AuthoredAssetNamesItsClientsByMenuPath) {
    UseContentRoot(TestData() / "valid");
    auto settings = AppCoreSettings::Instance();

    // The settings hold their clients by a general type, so a cast is what shows which client the
    // authored path produced.
    EXPECT_NE(std::dynamic_pointer_cast<LibraryJsonClient>(settings->json.client), nullptr);
    EXPECT_FALSE(settings->sceneManagement.loadFirstSceneAsync);
    EXPECT_EQ(settings->sceneManagement.firstScene, "Menu");
    EXPECT_FALSE(settings->vibro.enabled);
    // Switching vibration off does not drop its client: the asset still names one and it is still
    // made.
    EXPECT_NE(std::dynamic_pointer_cast<VornellVibroClient>(settings->vibro.client), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AppCoreSettingsTest, ShippedAssetLoadsWithBothClients) {
    // Reads the application's own assets instead of test data, so an edit there that breaks a
    // client's path or changes the first scene fails here.
    UseContentRoot(PATCHWORK_ASSETS_DIR);
    auto settings = AppCoreSettings::Instance();

    EXPECT_NE(std::dynamic_pointer_cast<HostJsonClient>(settings->json.client), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<VornellVibroClient>(settings->vibro.client), nullptr);
    EXPECT_EQ(settings->sceneManagement.firstScene, "Game");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// folder is a directory under the test data and also becomes the test's name, so it must keep to
// characters that GoogleTest allows there. reason is a piece of text that the logged error must
// contain.
struct BadSettingsCase {
    const char* folder;
    const char* reason;
};

class BadSettings : public AppCoreFixture, public ::testing::WithParamInterface<BadSettingsCase> {};

TEST_P(BadSettings, AreReportedWithTheReasonAndTheDefaultsApply) {
    UseContentRoot(TestData() / GetParam().folder);
    // Held until after the second read below, so both reads can share one object.
    auto settings = AppCoreSettings::Instance();

    EXPECT_EQ(settings->sceneManagement.firstScene, "Game");
    EXPECT_EQ(settings->json.client, nullptr);
    auto errors = log.Messages(LogLevel::Error);
    // Stops the test on a wrong count, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("resources/AppCoreSettings.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().reason), std::string::npos) << errors[0];

    // Reported once: later reads share the stand-in.
    AppCoreSettings::Instance();
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
}

// One case each for a file that does not parse, a field that is not known and a client path that
// leads nowhere. For the last two the error has to quote the offending name.
INSTANTIATE_TEST_SUITE_P(Files, BadSettings,
                         ::testing::Values(BadSettingsCase{"broken", "not valid JSON"},
                                           BadSettingsCase{"unknownfield", "firstSceneName"},
                                           BadSettingsCase{"badclient", "AppCore/JSON/NoSuchClient"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.folder); });
