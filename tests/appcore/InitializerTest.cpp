/*
 * Checks start-up as the Initializer component runs it: the services are created, then the first
 * scene is loaded, held back if the app has loading work of its own. The fixture installs settings
 * and a boot scene with an Initializer in it. Each test adjusts the settings before calling
 * Boot(), then steps frames and watches the active scene, the transition in progress and the log.
 */
#include "AppCoreFixture.h"

#include "appcore/AppServices.h"
#include "appcore/Initializer.h"
#include "appcore/JsonManager.h"
#include "appcore/SceneManager.h"
#include "appcore/VibroManager.h"
#include "platform/core/Time.h"

using namespace AppCore;
using namespace AppCoreTests;
using Platform::LogLevel;
using Platform::SceneObject;

namespace {

// An app's own loading work that finishes when the test says so.
class ManualInitializer final : public ServiceInitializer {
public:
    void StartLoad(Platform::Behaviour& startedBy) override {
        caller = &startedBy;
        // A count instead of a flag, so the tests can show that start-up asks for the load once,
        // however many frames it waits.
        ++starts;
        sceneAtStart = Platform::SceneHost::Get().ActiveSceneName();
    }
    bool IsLoaded() override { return loaded; }

    Platform::Behaviour* caller = nullptr;
    int starts = 0;
    // Start-up stays in the boot scene until a test sets this.
    bool loaded = false;
    std::string sceneAtStart;
};

// Names a scene other than the configured one, so it shows when the condition has been used.
class FixedCondition final : public SceneLoadingCondition {
public:
    std::string GetSceneName() override { return "Menu"; }
};

class InitializerTest : public AppCoreFixture {
protected:
    InitializerTest() {
        settings = std::make_shared<AppCoreSettings>();
        AppCoreSettings::SetInstance(settings);
        // Replaces the empty boot scene of the base fixture.
        sceneSource.scenes["Boot"] = [] { SceneObject::Create("Boot")->AddComponent<Initializer>(); };
    }

    void Boot() { host.LoadScene("Boot"); }

    // Null when no scene change is under way. Call it only after Boot() has brought up the
    // services, because Registered() does not make a missing SceneManager.
    std::shared_ptr<ISceneTransition> InProgress() {
        return SceneManager::Registered()->OnGoingSceneTransition();
    }

    // Keeps the settings alive for the whole test and lets it change them after they have been
    // installed.
    std::shared_ptr<AppCoreSettings> settings;
};

} // namespace

TEST_F(InitializerTest, CreatesTheServicesInOrderAndReportsTheOnesThisBuildLacks) {
    Boot();
    Frames(1);

    EXPECT_EQ(Platform::Time::TargetFrameRate(), 60);
    // This test program links the three services of the framework's core; the input and
    // audio modules, which provide the other four, are not part of it.
    std::vector<std::string> created;
    for (auto* root : host.PersistentScene().RootObjects()) {
        created.push_back(root->Name());
    }
    // The order is part of the check, as it is for the warnings below, where one extra message
    // would fail the test too.
    EXPECT_EQ(created, (std::vector<std::string>{"JsonManager", "SceneManager", "VibroManager"}));
    auto lacks = [](const char* name) {
        return std::string("App service '") + name +
               "' is not available in this build; start-up goes on without it.";
    };
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              (std::vector<std::string>{lacks("InputController"), lacks("AudioGroupManager"),
                                        lacks("AudioSettingsManager"), lacks("AudioStreamManager")}));

    // With the log emptied, asking for each service must not bring up the hot instance message,
    // which shows that start-up had registered them already.
    log.Clear();
    JsonManager::Instance();
    SceneManager::Instance();
    VibroManager::Instance();
    for (auto& e : log.Entries()) {
        EXPECT_EQ(e.message.find("Creating hot instance"), std::string::npos) << e.message;
    }
}

TEST_F(InitializerTest, DefaultSettingsPreloadGameAndLetItActivateAtOnce) {
    Boot();
    Frames(1);

    auto transition = InProgress();
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->SceneName(), "Game");
    // A preloaded scene does not activate by itself. With no app initializer to wait for,
    // permission is already there after the first frame.
    EXPECT_TRUE(transition->IsManuallyActivated());
    EXPECT_TRUE(transition->IsActivationAllowed());

    Frames(2);
    EXPECT_EQ(host.ActiveSceneName(), "Game");
    EXPECT_EQ(transition->State(), LoadSceneState::Activated);
    EXPECT_NE(SceneObject::Find("GameRoot"), nullptr);
    EXPECT_NE(SceneObject::Find("SceneManager"), nullptr); // the services outlive the boot scene
}

TEST_F(InitializerTest, PreloadedSceneWaitsForTheAppInitializer) {
    auto app = std::make_shared<ManualInitializer>();
    settings->initialization.appInitializer = app;
    Boot();
    Frames(1);

    EXPECT_EQ(app->starts, 1);
    EXPECT_NE(dynamic_cast<Initializer*>(app->caller), nullptr);
    auto transition = InProgress();
    ASSERT_NE(transition, nullptr);
    // Without an app initializer the scene is active after three frames, so after twenty it is the
    // withheld permission, not slow loading, that keeps "Boot" in place.
    Frames(20);
    EXPECT_EQ(host.ActiveSceneName(), "Boot");
    EXPECT_FALSE(transition->IsActivationAllowed());

    app->loaded = true;
    Frames(3);
    EXPECT_EQ(host.ActiveSceneName(), "Game");
    EXPECT_EQ(transition->State(), LoadSceneState::Activated);
    EXPECT_EQ(app->starts, 1);
}

TEST_F(InitializerTest, WithoutPreloadTheFirstSceneStartsLoadingOnlyAfterTheAppInitializer) {
    auto app = std::make_shared<ManualInitializer>();
    settings->initialization.appInitializer = app;
    settings->sceneManagement.loadFirstSceneAsync = false;
    Boot();
    Frames(10);

    EXPECT_EQ(InProgress(), nullptr);
    // A preload would have made this 2.
    EXPECT_EQ(sceneSource.prepared, 1); // only the boot scene

    app->loaded = true;
    // One frame is enough to notice that the app has finished and to start the load. The
    // transition activates by itself this time, as nothing is left to wait for.
    Frames(1);
    auto transition = InProgress();
    ASSERT_NE(transition, nullptr);
    EXPECT_FALSE(transition->IsManuallyActivated());
    Frames(2);
    EXPECT_EQ(host.ActiveSceneName(), "Game");
}

TEST_F(InitializerTest, LoadConditionChoosesTheFirstScene) {
    settings->sceneManagement.firstSceneLoadCondition = std::make_shared<FixedCondition>();
    // Set explicitly so that "Menu" can only have come from the condition.
    settings->sceneManagement.firstScene = "Game";
    Boot();
    Frames(3);
    EXPECT_EQ(host.ActiveSceneName(), "Menu");
}

TEST_F(InitializerTest, MissingFirstSceneIsReportedAndTheServicesStay) {
    settings->sceneManagement.firstScene = "Nowhere";
    Boot();
    Frames(3);

    // TestSceneSource throws for an unknown name. The exception ends up as a logged error, the
    // transition is cleared and the boot scene stays active.
    EXPECT_EQ(host.ActiveSceneName(), "Boot");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Nowhere' does not exist."));
    EXPECT_EQ(InProgress(), nullptr);
}

TEST(AppServicesCatalog, OnlyTheSevenServicesCanBeProvided) {
    // The catalogue of names is closed: providing a service under an unknown name throws instead
    // of adding it.
    EXPECT_THROW(AppServices::Provide("Telemetry", [](SceneObject&) {}), std::invalid_argument);
    // Holds although this test provides nothing itself and creates no scene or service.
    EXPECT_TRUE(AppServices::IsProvided("JsonManager"));
}
