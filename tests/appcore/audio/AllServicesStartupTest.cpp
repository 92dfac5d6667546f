// Start-up with every service of the framework provided: all seven exist, in order,
// and the audio ones are wired to each other without any hot instance.

#include "AudioTestFixture.h"

#include "appcore/Initializer.h"
#include "appcore/InputController.h"
#include "appcore/InputControllerTypes.h"
#include "appcore/JsonManager.h"
#include "appcore/SceneManager.h"
#include "appcore/VibroManager.h"
#include "platform/input/Input.h"

#include <string>
#include <vector>

using namespace AppCore;
using namespace AppCoreTests;
using Platform::LogLevel;
using Platform::SceneObject;

namespace {

// Boots a scene whose single object carries the Initializer, on top of the audio fixture, so
// start-up runs through a normal scene load.
class AllServicesStartup : public AudioFixture {
protected:
    AllServicesStartup() {
        // Registration and settings come before a test loads Boot, because start-up creates the
        // services that depend on them.
        InputControllerTypes::Register();
        AppCoreSettings::SetInstance(std::make_shared<AppCoreSettings>());
        // Only stores the builder; the Initializer is created when a test loads the scene.
        sceneSource.scenes["Boot"] = [] { SceneObject::Create("Boot")->AddComponent<Initializer>(); };
    }
    // Start-up turns multi-touch off in state that outlives the fixture, so it is put back for the
    // next test.
    ~AllServicesStartup() override { Platform::Input::Reset(); }

    // Every object that start-up left in the persistent scene, in creation order; the
    // audio stream pool and its template are made by the last service.
    std::vector<std::string> PersistentRoots() {
        std::vector<std::string> names;
        for (SceneObject* root : host.PersistentScene().RootObjects()) {
            names.push_back(root->Name());
        }
        return names;
    }
};

TEST_F(AllServicesStartup, CreatesAllSevenInOrderWithoutHotInstances) {
    // Written before the load, because the stored mute is read during start-up. The groups are
    // created before the settings manager, so there is already a music group to apply it to.
    Platform::Preferences::SetInt("AudioSettingsManager.IsMusicMuted", 1);
    host.LoadScene("Boot");
    Frames(1);

    std::vector<std::string> roots = PersistentRoots();
    // At least seven, since the stream pool adds roots of its own after the services. The ASSERT
    // also protects the begin() + 7 below.
    ASSERT_GE(roots.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(roots.begin(), roots.begin() + 7),
              (std::vector<std::string>{"JsonManager", "SceneManager", "VibroManager", "InputController",
                                        "AudioGroupManager", "AudioSettingsManager", "AudioStreamManager"}));
    for (const Platform::LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.message.find("Creating hot instance"), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("is not available in this build"), std::string::npos) << e.message;
    }
    EXPECT_FALSE(Platform::Input::MultiTouchEnabled());
    EXPECT_TRUE(MusicGroup()->Settings().Mute()) << "the stored choice reached the group made just before";

    // With the log emptied, asking for each service again must find the existing one; creating one
    // now would leave a message.
    log.Clear();
    JsonManager::Instance();
    SceneManager::Instance();
    VibroManager::Instance();
    InputController::Instance();
    AudioGroupManager::Instance();
    AudioSettingsManager::Instance();
    AudioStreamManager::Instance();
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AllServicesStartup, SoundsPlayAcrossTheFirstSceneLoad) {
    host.LoadScene("Boot");
    Frames(1);
    int completed = 0;
    // The callback counts its calls, so a completion that is reported twice fails the test just
    // like one that never comes.
    IAudioStream* stream = AudioStream::Play(Clip("jingle", 0.2), {.onComplete = [&] { ++completed; }});
    // These frames carry the game from Boot to Game while the clip is still playing; the ten after
    // them let it run out and return the stream to the pool.
    Frames(4);
    EXPECT_EQ(host.ActiveSceneName(), "Game");
    EXPECT_TRUE(stream->Source()->IsPlaying()) << "the pool survives the boot scene's end";
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(IsIdleInPool(stream));
}

} // namespace
