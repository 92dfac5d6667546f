/*
 * Checks when changed preferences reach the disk while a host runs: spaced out under constant
 * change, and at once at moments such as shutdown or a scene change. A frame hook sets the volume,
 * the attached saver decides when to write, and the tests read the file directly to see the
 * result. The store and the application state are static, so teardown resets them after the host
 * is gone.
 */
#include "PreferencesFixture.h"

#include "platform/core/SceneHost.h"
#include "platform/services/Application.h"
#include "platform/services/PreferencesSaver.h"

#include <functional>
#include <optional>

using namespace Platform;
using ServicesTest::PreferencesFixture;

namespace {

// Prepares an empty scene for whatever name is asked, so a scene change can run without assets.
class EmptyScenes : public SceneSource {
public:
    struct Nothing : PreparedScene {
        void Instantiate(Scene&) override {}
    };
    std::unique_ptr<PreparedScene> Prepare(const std::string&) override {
        return std::make_unique<Nothing>();
    }
};

// A running host with the saver attached and a volume that glides from 0 to 1 over
// two seconds, one step a frame, the way a tween or a slider drag sets it.
class PreferencesSaverTest : public PreferencesFixture {
public:
    SceneHost& Host() { return *host; }
    void StopHost() { host.reset(); }

protected:
    void SetUp() override {
        PreferencesFixture::SetUp();
        // Comes before the host and saver exist, so what they save goes to the scratch file.
        Preferences::UseFile(_file);
        host.emplace();
        host->SetSceneSource(&scenes);
        PreferencesSaver::Attach(*host);
        host->AddPhaseHook(FramePhase::Tweens, [this] {
            if (gliding) {
                Preferences::SetFloat("Volume", static_cast<float>(++step) / GlideFrames);
            }
        });
    }
    void TearDown() override {
        host.reset();
        Application::Reset();
        PreferencesFixture::TearDown();
    }

    // Runs `frames` frames and returns how many times the file changed meanwhile.
    int FramesCountingWrites(int frames) {
        // Compares contents, so a rewrite with the same bytes is not counted, and a missing file
        // reads as empty text.
        int writes = 0;
        std::string last = ReadFile(_file);
        for (int i = 0; i < frames; ++i) {
            host->Frame(1.0 / 60);
            std::string now = ReadFile(_file);
            writes += now != last ? 1 : 0;
            last = now;
        }
        return writes;
    }
    float VolumeOnDisk() const {
        nlohmann::json doc = OnDisk();
        // The glide stays between 0 and 1, so -1 can only mean a missing or unreadable value.
        return doc.is_object() && doc.contains("Volume") ? doc["Volume"].get<float>() : -1.0f;
    }

    static constexpr int GlideFrames = 120;
    // Declared before the host, which holds its address, so it is destroyed after it.
    EmptyScenes scenes;
    // Optional so that a test can destroy the host midway; the reset in TearDown then does
    // nothing.
    std::optional<SceneHost> host;
    bool gliding = true;
    int step = 0;
};

TEST_F(PreferencesSaverTest, AGlideIsWrittenAFewTimesASecondNotEveryFrame) {
    int writes = FramesCountingWrites(GlideFrames);
    float seconds = GlideFrames / 60.0f;
    EXPECT_GE(writes, 2) << "the file follows the glide while it runs";
    // The glide lasts 120 / 60 = 2 s; an interval of 0.5 s, for example, would allow 4 + 1 writes.
    EXPECT_LE(writes, static_cast<int>(seconds / Preferences::MinWriteInterval) + 1);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Volume"), 1.0f) << "memory has every step at once";

    gliding = false;
    // Just over one interval, enough for the pending step to become due.
    FramesCountingWrites(static_cast<int>(60 * Preferences::MinWriteInterval) + 1);
    EXPECT_FLOAT_EQ(VolumeOnDisk(), 1.0f) << "the last step follows once the glide stops";
    EXPECT_EQ(FramesCountingWrites(60), 0) << "nothing changed, nothing is written";
}

struct MomentCase {
    const char* name;
    // Gets the running test, whose Host and StopHost are public for this reason.
    std::function<void(PreferencesSaverTest&)> happen;
};

std::ostream& operator<<(std::ostream& os, const MomentCase& c) {
    return os << c.name;
}

class ThePendingValueIsOnDisk : public PreferencesSaverTest,
                                public ::testing::WithParamInterface<MomentCase> {};

TEST_P(ThePendingValueIsOnDisk, RightAfter) {
    FramesCountingWrites(GlideFrames / 2 + 1);
    gliding = false;
    Preferences::SetFloat("Volume", 0.125f); // just after a write, so it is still pending
    // Together with the next check, proves the value is in memory only, so the moment itself must
    // be what writes it.
    ASSERT_TRUE(Preferences::HasUnsavedChanges());
    ASSERT_NE(VolumeOnDisk(), 0.125f);
    GetParam().happen(*this);
    EXPECT_FLOAT_EQ(VolumeOnDisk(), 0.125f);
    EXPECT_FALSE(Preferences::HasUnsavedChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ThePendingValueIsOnDisk,
    ::testing::Values(MomentCase{"Shutdown", [](auto& test) { test.StopHost(); }},
                      MomentCase{"SceneChange", [](auto& test) { test.Host().LoadScene("Next"); }},
                      MomentCase{"Quit", [](auto&) { Application::Quit(); }},
                      MomentCase{"ExplicitSave", [](auto&) { ASSERT_TRUE(Preferences::Save()); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
