/*
 * Drives the game's sound calls through the real audio services and checks which streams play, in
 * which group, and in what order they end and start. The fixture creates the group, settings and
 * stream managers before a test body runs. Most tests then add an SFXManager and fill its clips
 * before the first frame, because the music starts on that frame. Time moves only when a test asks
 * for frames, so clip lengths in seconds can be weighed against exact frame counts.
 */
#include "appcore/AppCoreTypes.h"
#include "appcore/audio/AppCoreAudioTypes.h"
#include "appcore/audio/AudioGroupManager.h"
#include "appcore/audio/AudioSettingsLayer.h"
#include "appcore/audio/AudioSettingsManager.h"
#include "appcore/audio/AudioStream.h"
#include "appcore/audio/AudioStreamExtensions.h"
#include "appcore/audio/AudioStreamManager.h"
#include "game/audio/AudioClipExtensions.h"
#include "game/audio/ButtonClickImpact.h"
#include "game/audio/SFXManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/FieldList.h"
#include "platform/services/Haptics.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Game;

namespace {

// The length is cut down to whole frames and each frame holds one sample, so 0.5 seconds gives
// half of DefaultRate samples. The samples share one constant level, since the tests look at play
// state and never at the sound itself.
std::shared_ptr<Platform::AudioClip> Clip(const std::string& name, double seconds) {
    auto frames = static_cast<size_t>(seconds * Platform::NullAudioDevice::DefaultRate);
    return Platform::AudioClip::Create(name, Platform::NullAudioDevice::DefaultRate, 1,
                                       std::vector<float>(frames, 0.25f));
}

// A game scene's sound set-up: the audio services on the null output and a manager
// whose clips are made in code.
class SoundEffectsTest : public ::testing::Test {
protected:
    // The host and the audio system are members, so they already exist when this body creates
    // objects. The preferences file carries the process id, which keeps parallel runs apart, and
    // it is deleted first so that nothing stored earlier is read. The file, the asset root and the
    // types are all in place before the first manager is added.
    SoundEffectsTest() {
        _prefs = std::filesystem::temp_directory_path() / ("sfx-" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(_prefs);
        Platform::Preferences::UseFile(_prefs);
        Platform::AssetLibrary::ClearRoots();
        Platform::AssetLibrary::AddRoot(PATCHWORK_ASSETS_DIR); // the shipped framework settings
        AppCore::AppCoreTypes::Register();
        AppCore::AppCoreAudioTypes::Register();
        Platform::SceneObject::Create("Groups")->AddComponent<AppCore::AudioGroupManager>();
        Platform::SceneObject::Create("Settings")->AddComponent<AppCore::AudioSettingsManager>();
        Platform::SceneObject::Create("Streams")->AddComponent<AppCore::AudioStreamManager>();
    }
    // The scene is cleared here, in the destructor's body, while the audio system member is still
    // alive. Left to member destruction, the audio system would go before the host, because
    // members are destroyed in reverse order of declaration.
    ~SoundEffectsTest() override {
        _host.Clear();
        std::filesystem::remove(_prefs);
    }

    // The manager comes back with no clips set. Call SetClips before running a frame, or the first
    // frame has no music to start. The scene object owns the component, so the pointer ends with
    // it.
    SFXManager* AddManager(const char* name = "Sound") {
        auto* m = Platform::SceneObject::Create(name)->AddComponent<SFXManager>();
        return m;
    }
    // The clips are reached through the manager's own field list, so no setters are needed. The
    // cast relies on each reflected field being a Clip; a field of another type would have to be
    // skipped here. Each clip takes its field's name, which is what lets PlayingBeams find
    // "_lazer" by text.
    void SetClips(SFXManager& m) {
        Platform::FieldList fields;
        m.Reflect(fields);
        for (auto& e : fields.Entries()) {
            auto* clip = static_cast<SFXManager::Clip*>(e.value);
            *clip = Clip(e.name, std::string(e.name) == "_music" ? 4.0 : 0.5);
        }
    }
    // Each frame is a sixtieth of a second, so 30 frames are half a second, the length of each
    // clip but the music.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            _host.Frame(1.0 / 60);
        }
    }
    // Looks up by clip name rather than by clip pointer, so it depends on the names SetClips
    // gives. No result from the lookup counts as zero, and a listed stream counts only while its
    // source is really playing.
    static int PlayingBeams() {
        int n = 0;
        auto beams =
            AppCore::AudioGroupManager::Instance()->DefaultGroup()->GetStreamsByClip(std::string("_lazer"));
        for (auto* s : beams.value_or(AppCore::IAudioGroup::Streams{})) {
            n += s->Source()->IsPlaying() ? 1 : 0;
        }
        return n;
    }
    // The container hands out its settings as a more general type, while muting needs the concrete
    // layer. Casting to a reference throws on a mismatch, so a wrong type fails the test instead
    // of giving a null.
    static AppCore::AudioSettingsLayer& Layer(AppCore::IAudioSettingsContainer& c) {
        return dynamic_cast<AppCore::AudioSettingsLayer&>(c.Settings());
    }

    // The declaration order matters: the host is constructed before the audio system and outlives
    // it.
    Platform::SceneHost _host;
    Platform::AudioSystem _audio;
    std::filesystem::path _prefs;
};

} // namespace

TEST_F(SoundEffectsTest, MusicStartsOnTheFirstFrameLoopsInTheMusicGroupAndFollowsItsMute) {
    auto* host = Platform::SceneObject::Create("Held");
    // The object is held inactive so that the clips are set before the manager first becomes
    // active.
    host->SetActive(false);
    auto* manager = host->AddComponent<SFXManager>();
    SetClips(*manager);
    host->SetActive(true);
    EXPECT_EQ(manager->MusicStream(), nullptr) << "the music waits for the manager's first frame";
    Frames(1);
    AppCore::IAudioStream* music = manager->MusicStream();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->Loop());
    EXPECT_EQ(music->Group(), AppCore::AudioGroupManager::Instance()->MusicGroup());
    // Five seconds against a four-second clip, so a stream that did not loop would have ended a
    // second ago.
    Frames(5 * 60); // longer than the clip: a loop keeps going
    EXPECT_EQ(manager->MusicStream(), music);
    EXPECT_TRUE(music->Source()->IsPlaying());
    // The mute is set on the group and not on the stream. One frame later it has to show on the
    // source of the stream that plays in that group.
    Layer(*AppCore::AudioGroupManager::Instance()->MusicGroup()).SetMute(true);
    Frames(1);
    EXPECT_TRUE(music->Source()->Mute());
    EXPECT_TRUE(music->Source()->IsPlaying()) << "muting silences the music without stopping it";
}

TEST_F(SoundEffectsTest, TheBeamSoundReplacesItselfAndLeavesTheMusicAlone) {
    auto* manager = AddManager();
    SetClips(*manager);
    Frames(1);
    AppCore::IAudioStream* music = manager->MusicStream();
    manager->PlayLazer();
    AppCore::IAudioStream* first = manager->LazerStream();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->Loop());
    EXPECT_FLOAT_EQ(first->Settings().Volume(), 0.4f);
    // The pool hands the first beam's voice straight to the second, so the order of the
    // two is only visible from inside the first one's end.
    std::vector<std::string> journal;
    // The callback counts the beams at the moment the first one ends. A count of 0 means the
    // second had not started yet; a count of 1 would mean that the two overlapped.
    AppCore::AudioStreamExtensions::SetOnComplete(first, [&] {
        journal.push_back("first beam ended; beams playing: " + std::to_string(PlayingBeams()));
    });

    manager->PlayLazer();
    // No frame has run since PlayLazer was called, so the first beam must have ended inside that
    // call, and exactly once.
    EXPECT_EQ(journal, std::vector<std::string>{"first beam ended; beams playing: 0"});
    ASSERT_NE(manager->LazerStream(), nullptr);
    EXPECT_TRUE(manager->LazerStream()->Source()->IsPlaying());
    EXPECT_EQ(PlayingBeams(), 1);
    EXPECT_EQ(manager->MusicStream(), music);
    EXPECT_TRUE(music->Source()->IsPlaying());
    // Stopping takes effect at once as well: both checks below hold without a frame in between.
    manager->StopLazer();
    EXPECT_EQ(manager->LazerStream(), nullptr);
    EXPECT_EQ(PlayingBeams(), 0);
}

TEST_F(SoundEffectsTest, ABeamThatEndedByItselfIsForgottenAndStoppingItSparesTheNextSound) {
    auto* manager = AddManager();
    SetClips(*manager);
    Frames(1);
    manager->PlayLazer();
    AppCore::IAudioStream* beamVoice = manager->LazerStream();
    ASSERT_NE(beamVoice, nullptr);
    // Forty frames are about 0.67 seconds, and the beam needs only 30 frames to run out.
    Frames(40); // the half-second beam runs out and its voice goes back to the pool
    EXPECT_EQ(manager->LazerStream(), nullptr);

    AudioClipExtensions::Play(manager->Lose(), 1, 1);
    AppCore::IAudioStream* lose =
        AppCore::AudioGroupManager::Instance()->DefaultGroup()->GetStreamByClip(manager->Lose());
    // This is a precondition of the case. Were the lose sound given another voice, a manager still
    // holding the old stream could stop it without harming anything, and the test would prove
    // nothing.
    ASSERT_EQ(lose, beamVoice) << "the lose sound must reuse the beam's voice for this case";
    manager->StopLazer();
    EXPECT_TRUE(lose->Source()->IsPlaying()) << "stopping the ended beam stopped the lose sound";
    EXPECT_EQ(lose->Clip(), manager->Lose());
}

TEST_F(SoundEffectsTest, ASecondManagerRemovesItselfAndPlaysNoMusic) {
    auto* first = AddManager("First");
    SetClips(*first);
    auto* second = AddManager("Second");
    SetClips(*second);
    // The reference is taken while the object still exists and turns false once it is gone. The
    // plain pointer in second cannot tell that, so it is not used after the frame.
    Platform::Ref<Platform::SceneObject> secondObject(second->GetSceneObject());
    Frames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(SFXManager::Instance(), first);
    ASSERT_NE(first->MusicStream(), nullptr);
    EXPECT_TRUE(first->MusicStream()->Source()->IsPlaying());
    // The count covers the whole audio system, so a second music stream would show up here even if
    // no manager knew of it.
    EXPECT_EQ(_audio.PlayingVoices(), 1) << "only the registered manager's music plays";
}

TEST_F(SoundEffectsTest, TheManagerOfAReloadedSceneRegistersAndStopsTheOldMusic) {
    auto* first = AddManager("First");
    SetClips(*first);
    Frames(1);
    AppCore::IAudioStream* oldMusic = first->MusicStream();
    Platform::SceneObject::Destroy(first->GetSceneObject());
    Frames(1);
    EXPECT_EQ(SFXManager::Instance(), nullptr) << "a destroyed manager counts as absent";
    // The stream may have lost its source by now or may keep one that is silent, and either is
    // accepted.
    EXPECT_FALSE(oldMusic->Source() && oldMusic->Source()->IsPlaying());
    auto* next = AddManager("Next");
    SetClips(*next);
    // No frame has run since the manager was added, so it must have registered while being added
    // or given its clips.
    EXPECT_EQ(SFXManager::Instance(), next);
}

TEST_F(SoundEffectsTest, AOneCallClipPlaysOnceInTheDefaultGroup) {
    auto clip = Clip("blip", 0.25);
    AudioClipExtensions::Play(clip, 0.5f, 1.2f);
    AppCore::IAudioStream* stream =
        AppCore::AudioGroupManager::Instance()->DefaultGroup()->GetStreamByClip(clip);
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(stream->Loop());
    EXPECT_FLOAT_EQ(stream->Settings().Volume(), 0.5f);
    EXPECT_TRUE(stream->Source()->IsPlaying());
    // Thirty frames are half a second, twice the length of the clip.
    Frames(30);
    EXPECT_EQ(AppCore::AudioGroupManager::Instance()->DefaultGroup()->GetStreamByClip(clip), nullptr)
        << "the stream went back to its pool when the clip ended";
}

TEST_F(SoundEffectsTest, AnEmptyClipPlaysNothing) {
    Platform::LogCapture log;
    AudioClipExtensions::Play(nullptr, 1, 1);
    // Two frames give a delayed start or a late error the chance to show up before the checks.
    Frames(2);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    EXPECT_EQ(_audio.PlayingVoices(), 0);
}

namespace {
// Writes each tap into a journal owned by the test, so taps and sounds can be compared in one
// sequence. Only a reference is kept, so the journal must outlive the device.
class RecordingHaptics : public Platform::HapticsDevice {
public:
    explicit RecordingHaptics(std::vector<std::string>& journal) : _journal(journal) {}
    bool Play(Platform::HapticPattern pattern) override {
        _journal.push_back(Platform::HapticPatternName(pattern));
        return true;
    }
    std::string Name() const override { return "recorder"; }

private:
    std::vector<std::string>& _journal;
};
} // namespace

TEST_F(SoundEffectsTest, AButtonClickTapsBeforeItSounds) {
    auto* manager = AddManager();
    SetClips(*manager);
    std::vector<std::string> journal;
    Platform::Haptics::Reset();
    // The haptics service takes ownership of the device, while the journal it writes to stays a
    // local of this test.
    Platform::Haptics::SetDevice(std::make_unique<RecordingHaptics>(journal));
    auto* object = Platform::SceneObject::Create("Button");
    auto* button = object->AddComponent<Platform::Button>();
    object->AddComponent<ButtonClickImpact>();
    // Listening after the impact: by then the tap must have been played and the sound not yet.
    button->OnClick().AddListener([&] {
        auto* click =
            AppCore::AudioGroupManager::Instance()->DefaultGroup()->GetStreamByClip(manager->ButtonClick());
        journal.push_back(click ? "click sound" : "no sound yet");
    });
    button->Click();
    // The first entry comes from the haptics device. The second comes from the listener, which
    // finds a stream for the click clip in the default group when it runs.
    EXPECT_EQ(journal, (std::vector<std::string>{"MediumImpact", "click sound"}));
    // Done before the journal goes out of scope, because the recording device refers to it.
    Platform::Haptics::Reset();
}
