// The player's mute and volume choices across launches.

#include "AudioTestFixture.h"

#include "appcore/audio/AudioContainerExtensions.h"

#include <functional>
#include <string>

using namespace AppCore;
using namespace AppCoreTests;
using Platform::LogLevel;
using Platform::Preferences;
using X = AudioContainerExtensions;

namespace {

// The mute and volume keys of the three layers, which the tests scan to show what was written and
// what was not. A key missing from this list goes unchecked. The names are what links a launch to
// the one before: under a changed name, values stored earlier would no longer be found.
const char* const AllKeys[] = {
    "AudioSettingsManager.IsMasterMuted",  "AudioSettingsManager.MasterVolume",
    "AudioSettingsManager.IsMusicMuted",   "AudioSettingsManager.MusicVolume",
    "AudioSettingsManager.IsDefaultMuted", "AudioSettingsManager.DefaultVolume",
};

// Unlike the group and stream fixtures, this one does not start the services, because several
// tests must store preferences first or let the services come up by themselves.
class AudioSettingsTest : public AudioFixture {};

TEST_F(AudioSettingsTest, FirstLaunchIsUnmutedAtFullVolumeAndWritesNothing) {
    StartServices();
    for (IAudioSettingsLayer* layer : std::vector<IAudioSettingsLayer*>{&Master(), &MusicGroup()->Settings(),
                                                                        &DefaultGroup()->Settings()}) {
        EXPECT_FALSE(layer->Mute());
        EXPECT_EQ(layer->Volume(), 1.0f);
        EXPECT_EQ(layer->Pitch(), 1.0f);
    }
    // Reading a missing choice falls back to the neutral value but must not store that value.
    for (const char* key : AllKeys) {
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
    }
}

// Which layer a choice changes.
enum class Layer { Master, Music, Default };

// Asks for the service on each call instead of keeping a pointer, so it can be used both before
// and after a relaunch.
IAudioSettingsContainer* ContainerOf(Layer layer) {
    switch (layer) {
    case Layer::Master:
        return AudioSettingsManager::Instance();
    case Layer::Music:
        // The shared pointer is a temporary, so the raw pointer is good only while the manager
        // holds the group.
        return AudioGroupManager::Instance()->MusicGroup().get();
    case Layer::Default:
        return AudioGroupManager::Instance()->DefaultGroup().get();
    }
    // Reached only for a value outside the enum, since each enumerator returns above.
    return nullptr;
}

// The mute field decides which kind of choice is made. In mute cases volume is unused, and the
// layer is expected to come back at volume 1.
struct ChoiceCase {
    const char* name;
    Layer layer;
    bool mute;    // a mute choice, else a volume choice
    float volume; // for volume choices
    const char* key;
};

class KeptChoices : public AudioFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(KeptChoices, StoredAtOnceUnderTheirKeyAndAppliedAtTheNextLaunch) {
    const ChoiceCase& c = GetParam();
    StartServices();
    if (c.mute) {
        X::SetMute(ContainerOf(c.layer), true);
        // Checked directly after the write, with no frame or shutdown between. The fallback of -1
        // tells a missing key from a stored 0.
        EXPECT_EQ(Preferences::GetInt(c.key, -1), 1);
    } else {
        X::SetVolume(ContainerOf(c.layer), c.volume);
        EXPECT_FLOAT_EQ(Preferences::GetFloat(c.key, -1), c.volume);
    }
    for (const char* key : AllKeys) {
        // Only the case's own key may exist: MusicMute, for instance, must leave the other five
        // absent.
        EXPECT_EQ(Preferences::HasKey(key), std::string(key) == c.key) << key;
    }

    Relaunch();
    // Fetched again after the relaunch; a layer taken from the services before it must not be used
    // here.
    IAudioSettingsLayer& layer = ContainerOf(c.layer)->Settings();
    EXPECT_EQ(layer.Mute(), c.mute);
    EXPECT_FLOAT_EQ(layer.Volume(), c.mute ? 1.0f : c.volume);
    for (Layer other : {Layer::Master, Layer::Music, Layer::Default}) {
        if (other != c.layer) {
            EXPECT_FALSE(ContainerOf(other)->Settings().Mute());
            EXPECT_EQ(ContainerOf(other)->Settings().Volume(), 1.0f);
        }
    }

    if (c.mute) {
        X::SetMute(ContainerOf(c.layer), false);
        // Unmuting stores 0 and does not remove the key. It also shows that choices are still
        // written after a launch that applied stored ones.
        EXPECT_EQ(Preferences::GetInt(c.key, -1), 0);
    }
}

// A mute and a volume case for each of the three layers, which together cover every entry of
// AllKeys.
INSTANTIATE_TEST_SUITE_P(
    Preferences, KeptChoices,
    ::testing::Values(
        ChoiceCase{"MasterMute", Layer::Master, true, 0, "AudioSettingsManager.IsMasterMuted"},
        ChoiceCase{"MasterVolume", Layer::Master, false, 0.6f, "AudioSettingsManager.MasterVolume"},
        ChoiceCase{"MusicMute", Layer::Music, true, 0, "AudioSettingsManager.IsMusicMuted"},
        ChoiceCase{"MusicVolume", Layer::Music, false, 0.1f, "AudioSettingsManager.MusicVolume"},
        ChoiceCase{"DefaultMute", Layer::Default, true, 0, "AudioSettingsManager.IsDefaultMuted"},
        ChoiceCase{"DefaultVolume", Layer::Default, false, 0.3f, "AudioSettingsManager.DefaultVolume"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct StoredMuteCase {
    int stored;
    bool muted;
};

class StoredMute : public AudioFixture, public ::testing::WithParamInterface<StoredMuteCase> {};

TEST_P(StoredMute, OnlyAnExactOneMeansMuted) {
    // Stored before the services start, because that is when the values are read.
    Preferences::SetInt("AudioSettingsManager.IsMusicMuted", GetParam().stored);
    Preferences::SetInt("AudioSettingsManager.IsMasterMuted", GetParam().stored);
    StartServices();
    EXPECT_EQ(MusicGroup()->Settings().Mute(), GetParam().muted);
    EXPECT_EQ(Master().Mute(), GetParam().muted);
    // Applying must not tidy up the stored number: a 2 is taken as unmuted, yet it stays 2 and
    // does not become 0.
    EXPECT_EQ(Preferences::GetInt("AudioSettingsManager.IsMusicMuted"), GetParam().stored)
        << "applying writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Values, StoredMute,
                         ::testing::Values(StoredMuteCase{1, true}, StoredMuteCase{0, false},
                                           StoredMuteCase{2, false}, StoredMuteCase{-1, false}));

TEST_F(AudioSettingsTest, EveryStepOfAVolumeGlideIsKept) {
    StartServices();
    X::TweenVolume(MusicGroup().get(), 0.2f, 0.25f);
    Frames(5);
    float midway = MusicGroup()->Settings().Volume();
    // The stored value equals the volume in the middle of the glide, so a launch after an
    // interrupted glide would continue from the last step reached.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("AudioSettingsManager.MusicVolume", -1), midway);
    Frames(20);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("AudioSettingsManager.MusicVolume", -1), 0.2f);
}

TEST_F(AudioSettingsTest, PitchAndPauseAreNotKept) {
    StartServices();
    X::SetPause(X::SetPitch(AudioSettingsManager::Instance(), 2), true);
    X::SetPause(X::SetPitch(MusicGroup().get(), 0.5f), true);
    // The scan covers the mute and volume keys, so it shows that pitch and pause do not spill into
    // them.
    for (const char* key : AllKeys) {
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
    }
}

TEST_F(AudioSettingsTest, HotInstanceBringsUpTheGroupsItNeeds) {
    Preferences::SetInt("AudioSettingsManager.IsDefaultMuted", 1);
    // Nothing was started beforehand, so this call alone must create the settings manager and,
    // through it, the group manager.
    AudioSettingsManager::Instance();
    EXPECT_EQ(CountInfo("AudioSettingsManager wasn't created. Creating hot instance."), 1);
    // Counted before DefaultGroup() is called below, so it cannot be that lookup which created the
    // group manager.
    EXPECT_EQ(CountInfo("AudioGroupManager wasn't created. Creating hot instance."), 1);
    EXPECT_TRUE(DefaultGroup()->Settings().Mute());
    EXPECT_NE(Platform::SceneObject::Find("AudioSettingsManager_HOT_INSTANCE"), nullptr);
}

TEST_F(AudioSettingsTest, ADuplicateIsDestroyedWithoutApplyingAnything) {
    StartServices();
    // Stored after the real service has read its values, so the master is still unmuted. A
    // duplicate that applied preferences would mute it and fail the last check.
    Preferences::SetInt("AudioSettingsManager.IsMasterMuted", 1);
    auto* duplicate = Platform::SceneObject::Create("Duplicate");
    duplicate->AddComponent<AudioSettingsManager>();
    EXPECT_TRUE(duplicate->ActiveSelf())
        << "this service's duplicates are destroyed without being switched off";
    // The destruction is not immediate; the duplicate is gone only after a frame has run.
    Frames(1);
    EXPECT_EQ(Platform::SceneObject::Find("Duplicate"), nullptr);
    EXPECT_FALSE(Master().Mute());
}

} // namespace
