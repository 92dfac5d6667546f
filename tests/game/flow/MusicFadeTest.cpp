// Switching the music back on fades it up from silence instead of cutting in at full volume.

#include "game/flow/MusicFade.h"
#include "appcore/AppCoreTypes.h"
#include "appcore/audio/AppCoreAudioTypes.h"
#include "appcore/audio/AudioContainerExtensions.h"
#include "appcore/audio/AudioGroupManager.h"
#include "appcore/audio/AudioSettingsManager.h"
#include "appcore/audio/AudioStreamManager.h"
#include "appcore/audio/IAudioStream.h"
#include "game/audio/SFXManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/FieldList.h"
#include "platform/services/Preferences.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Checks that the music stream's volume climbs from 0 back to its own level once the music group
// is unmuted, and that muting leaves that volume alone. The constructor builds the audio managers
// and a sound object with the SFXManager and the MusicFade on it, then runs one frame so there is
// a stream to watch. The test switches the group through MuteMusic, moves time on through Frames
// at 60 steps a second and reads the volume off the stream.
class MusicFadeTest : public ::testing::Test {
protected:
    MusicFadeTest() {
        // The process id keeps test processes that run side by side from sharing one preferences
        // file, and the remove below clears a file left by an earlier process with the same id.
        _prefs =
            std::filesystem::temp_directory_path() / ("music-fade-" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(_prefs);
        Platform::Preferences::UseFile(_prefs);
        Platform::AssetLibrary::ClearRoots();
        Platform::AssetLibrary::AddRoot(PATCHWORK_ASSETS_DIR);
        AppCore::AppCoreTypes::Register();
        AppCore::AppCoreAudioTypes::Register();
        Platform::SceneObject::Create("Groups")->AddComponent<AppCore::AudioGroupManager>();
        Platform::SceneObject::Create("Settings")->AddComponent<AppCore::AudioSettingsManager>();
        Platform::SceneObject::Create("Streams")->AddComponent<AppCore::AudioStreamManager>();
        Platform::SceneObject* sound = Platform::SceneObject::Create("Sound");
        // Inactive until the clips are in place, so the manager does not start with empty fields.
        sound->SetActive(false);
        auto* manager = sound->AddComponent<Game::SFXManager>();
        Platform::FieldList fields;
        manager->Reflect(fields);
        // Each reflected entry is written as a Clip with no check of its type, so this loop relies
        // on SFXManager reflecting clip fields only.
        for (auto& e : fields.Entries()) {
            auto frames = static_cast<size_t>(2.0 * Platform::NullAudioDevice::DefaultRate);
            *static_cast<Game::SFXManager::Clip*>(e.value) = Platform::AudioClip::Create(
                e.name, Platform::NullAudioDevice::DefaultRate, 1, std::vector<float>(frames, 0.25f));
        }
        sound->AddComponent<Game::MusicFade>();
        sound->SetActive(true);
        Frames(1); // the music starts on the manager's first frame
        _music = manager->MusicStream();
    }
    ~MusicFadeTest() override {
        _host.Clear();
        // Flushed before the file is removed, so a late write can't bring it back.
        Platform::Preferences::Flush();
        std::filesystem::remove(_prefs);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            _host.Frame(1.0 / 60);
        }
    }
    static void MuteMusic(bool mute) {
        AppCore::AudioContainerExtensions::SetMute(AppCore::AudioGroupManager::Instance()->MusicGroup().get(),
                                                   mute);
    }

    Platform::SceneHost _host;
    Platform::AudioSystem _audio;
    std::filesystem::path _prefs;
    AppCore::IAudioStream* _music = nullptr;
};

TEST_F(MusicFadeTest, SwitchedBackOnTheMusicRisesFromSilenceToItsOwnVolume) {
    ASSERT_NE(_music, nullptr);
    const float rest = _music->Settings().Volume();
    ASSERT_GT(rest, 0);
    MuteMusic(true);
    Frames(10);
    EXPECT_FLOAT_EQ(_music->Settings().Volume(), rest) << "switching off cuts it without touching its volume";
    MuteMusic(false);
    EXPECT_FLOAT_EQ(_music->Settings().Volume(), 0);
    Frames(24); // 0.4 s of the 0.8 s fade
    float halfway = _music->Settings().Volume();
    EXPECT_GT(halfway, 0.05f * rest);
    EXPECT_LT(halfway, rest);
    // 24 + 30 frames make 0.9 s, just past the 0.8 s fade, so the volume must be back at rest.
    Frames(30);
    EXPECT_FLOAT_EQ(_music->Settings().Volume(), rest);
    // Quick toggling never ratchets the level down: each fade ends where the first began.
    MuteMusic(true);
    MuteMusic(false);
    // Six frames are 0.1 s, well inside the fade. If the next fade took the volume of this moment
    // as its goal, it would end below rest.
    Frames(6);
    MuteMusic(true);
    MuteMusic(false);
    Frames(60);
    EXPECT_FLOAT_EQ(_music->Settings().Volume(), rest);
}

} // namespace
