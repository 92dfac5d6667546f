// The attack clip of a skill sounds each time the skill begins its wait, and only beside
// a skill that waits.
#include "game/skills/SkillAttackSound.h"
#include "appcore/AppCoreTypes.h"
#include "appcore/audio/AppCoreAudioTypes.h"
#include "appcore/audio/AudioGroupManager.h"
#include "appcore/audio/AudioSettingsManager.h"
#include "appcore/audio/AudioStreamManager.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/SkillBase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Preferences.h"
#include "tests/game/GameTestKit.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using namespace Game;

namespace {

// The least a waiting skill does: it announces each wait.
class PulseSkill : public SkillBase, public IIntervalSkill {
public:
    // The value has no effect here, as the test raises OnStartInterval by hand.
    float CurrentInterval() const override { return 1; }
    void ReduceInterval(float) override {}
};

// `voices` is how many sounds are playing shortly after two waits have been announced.
struct SoundCase {
    const char* name;
    bool waits;
    bool hasClip;
    int voices;
};

class SkillAttackSoundTest : public ::testing::TestWithParam<SoundCase> {
protected:
    SkillAttackSoundTest() {
        // The process id keeps test processes running at the same time from sharing one
        // preferences file.
        _prefs = std::filesystem::temp_directory_path() / ("attack-" + std::to_string(::getpid()) + ".json");
        // Set before the audio managers are created, so that they work with the temporary file and
        // not with a user's own settings.
        Platform::Preferences::UseFile(_prefs);
        Platform::AssetLibrary::ClearRoots();
        Platform::AssetLibrary::AddRoot(PATCHWORK_ASSETS_DIR);
        AppCore::AppCoreTypes::Register();
        AppCore::AppCoreAudioTypes::Register();
        Platform::SceneObject::Create("Groups")->AddComponent<AppCore::AudioGroupManager>();
        Platform::SceneObject::Create("Settings")->AddComponent<AppCore::AudioSettingsManager>();
        Platform::SceneObject::Create("Streams")->AddComponent<AppCore::AudioStreamManager>();
    }
    ~SkillAttackSoundTest() override {
        // Members are destroyed in reverse order, so `_audio` would go before `_host`. Clearing
        // the scene here removes its objects while the audio system still exists.
        _host.Clear();
        std::filesystem::remove(_prefs);
    }

    Platform::SceneHost _host;
    Platform::AudioSystem _audio;
    std::filesystem::path _prefs;
};

TEST_P(SkillAttackSoundTest, EachWaitSoundsTheClipBesideAWaitingSkill) {
    const SoundCase& c = GetParam();
    Platform::SceneObject* object = Platform::SceneObject::CreateWithTransform(
        "Skill", nullptr, std::make_unique<Platform::Transform>(), nullptr, true);
    SkillBase* skill = c.waits ? object->AddComponent<PulseSkill>() : object->AddComponent<SkillBase>();
    auto* sound = object->AddComponent<SkillAttackSound>();
    if (c.hasClip) {
        // Half a second of sound, far longer than the single frame played below, so both voices
        // are still sounding when they are counted.
        const auto frames = static_cast<size_t>(0.5 * Platform::NullAudioDevice::DefaultRate);
        GameTest::Field<std::shared_ptr<Platform::AudioClip>>(*sound, "_attackClip") =
            Platform::AudioClip::Create("attack", Platform::NullAudioDevice::DefaultRate, 1,
                                        std::vector<float>(frames, 0.25f));
    }
    // In place before Release, so that a complaint made as the components wake is counted too: a
    // missing clip or a skill that does not wait must pass silently.
    Platform::LogCapture log;
    object->Release();
    // A cast across from one base to the other: null for a plain SkillBase, which has no wait to
    // announce.
    if (auto* waiting = dynamic_cast<IIntervalSkill*>(skill)) {
        waiting->OnStartInterval.Raise();
        // The second wait follows at once, and the count of 2 shows that it adds a voice instead
        // of cutting off the first.
        waiting->OnStartInterval.Raise();
    }
    _host.Frame(1.0 / 60);
    EXPECT_EQ(_audio.PlayingVoices(), c.voices);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning) + log.Count(Platform::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkillAttackSoundTest,
                         ::testing::Values(SoundCase{"EveryWaitSounds", true, true, 2},
                                           SoundCase{"NoClipIsSilent", true, false, 0},
                                           SoundCase{"APlainSkillIsSilent", false, true, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
