// Settings layers: what each write announces, resets, glides, and the container functions.

#include "AudioTestFixture.h"

#include "appcore/audio/AudioContainerExtensions.h"
#include "appcore/audio/AudioSettingsLayer.h"

#include <functional>
#include <string>
#include <vector>

using namespace AppCore;
using namespace AppCoreTests;
using Platform::LogLevel;

namespace {

// Every event of a layer, in order, as "Volume(1)" and the like.
class Journal {
public:
    // The handlers capture this, so a journal must not be copied or moved and has to exist for as
    // long as the layer announces anything.
    explicit Journal(IAudioSettingsLayer& layer) {
        layer.OnVolumeChanged().Subscribe([this](float v) { Add("Volume", v); });
        layer.OnPitchChanged().Subscribe([this](float v) { Add("Pitch", v); });
        layer.OnMute().Subscribe(
            [this](bool v) { entries.push_back(std::string("Mute(") + (v ? "true" : "false") + ")"); });
        layer.OnPause().Subscribe(
            [this](bool v) { entries.push_back(std::string("Pause(") + (v ? "true" : "false") + ")"); });
    }
    std::vector<std::string> entries;

private:
    void Add(const char* what, float v) {
        char text[64];
        // %g drops trailing zeros, so 1.0f is written as "1" and 0.5f as "0.5"; expected entries
        // must be spelled that way. It keeps six significant digits, so the text stays far below
        // the buffer's size.
        std::snprintf(text, sizeof text, "%s(%g)", what, v);
        entries.emplace_back(text);
    }
};

// One write sequence on a fresh layer and the complete list of events it must cause. An extra,
// missing or reordered event fails the case. The name becomes part of the test's name, so it must
// be unique and use only letters, digits and underscores.
struct WriteCase {
    const char* name;
    std::function<void(AudioSettingsLayer&)> write;
    std::vector<std::string> expected;
};

// Also serves the plain test further down, which has no parameter and so must not call GetParam().
class LayerWrites : public AudioFixture, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(LayerWrites, AnnounceWhatTheLayerPromises) {
    AudioSettingsLayer layer;
    // Attached before the write runs, so the entries hold everything the write announces and
    // nothing from the layer's construction.
    Journal journal(layer);
    GetParam().write(layer);
    EXPECT_EQ(journal.entries, GetParam().expected);
}

// Volume and pitch are announced on every write, even an unchanged one, while mute and pause are
// announced only when they change. That explains the two reset cases: a fresh layer reports just
// volume and pitch, and one that was muted and paused reports all four, in the order volume,
// pitch, mute, pause.
INSTANTIATE_TEST_SUITE_P(
    Layer, LayerWrites,
    ::testing::Values(WriteCase{"SameVolumeStillAnnounced", [](auto& l) { l.SetVolume(1); }, {"Volume(1)"}},
                      WriteCase{"SamePitchStillAnnounced", [](auto& l) { l.SetPitch(1); }, {"Pitch(1)"}},
                      WriteCase{"SameMuteSilent", [](auto& l) { l.SetMute(false); }, {}},
                      WriteCase{"SamePauseSilent", [](auto& l) { l.SetPause(false); }, {}},
                      WriteCase{"MuteTwiceAnnouncedOnce",
                                [](auto& l) {
                                    l.SetMute(true);
                                    // The layer is already muted, so this write changes nothing
                                    // and adds no second entry.
                                    l.SetMute(true);
                                },
                                {"Mute(true)"}},
                      WriteCase{"VolumeOutOfRangeKept",
                                [](auto& l) {
                                    // The layer does not clamp: 2.5 and -1 both reach the
                                    // listeners as written.
                                    l.SetVolume(2.5f);
                                    l.SetVolume(-1);
                                },
                                {"Volume(2.5)", "Volume(-1)"}},
                      WriteCase{"ResetOfAFreshLayer", [](auto& l) { l.Reset(); }, {"Volume(1)", "Pitch(1)"}},
                      WriteCase{"ResetOfAChangedLayer",
                                [](auto& l) {
                                    l.SetVolume(0.5f);
                                    l.SetMute(true);
                                    l.SetPause(true);
                                    // Mute and pause differ from their neutral values here, so
                                    // this reset announces them too.
                                    l.Reset();
                                },
                                {"Volume(0.5)", "Mute(true)", "Pause(true)", "Volume(1)", "Pitch(1)",
                                 "Mute(false)", "Pause(false)"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(LayerWrites, ResetLeavesTheNeutralValues) {
    AudioSettingsLayer layer;
    // All four settings are moved away from neutral first, so a reset that forgets one of them is
    // noticed.
    layer.SetVolume(0.2f);
    layer.SetPitch(3);
    layer.SetMute(true);
    layer.SetPause(true);
    layer.Reset();
    EXPECT_EQ(layer.Volume(), 1.0f);
    EXPECT_EQ(layer.Pitch(), 1.0f);
    EXPECT_FALSE(layer.Mute());
    EXPECT_FALSE(layer.Pause());
}

// The layer belongs to the derived class and is therefore destroyed before the base fixture, so a
// glide still running at the end of a test loses its layer while the fixture's services still
// exist.
class LayerTweens : public AudioFixture {
protected:
    AudioSettingsLayer layer;
};

TEST_F(LayerTweens, VolumeGlideAnnouncesEveryStepAndEndsOnTheTarget) {
    Journal journal(layer);
    Platform::Tween tween = layer.TweenVolume(0, 0.5f);
    EXPECT_TRUE(tween.IsActive());
    Frames(10);
    float midway = layer.Volume();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    // One entry per frame: ten frames give ten, so starting the glide announces nothing by itself.
    EXPECT_EQ(journal.entries.size(), 10u);
    Frames(30);
    EXPECT_FLOAT_EQ(layer.Volume(), 0.0f);
    // The last step must land on the target exactly, since %g would print even a tiny remainder as
    // something other than 0.
    EXPECT_EQ(journal.entries.back(), "Volume(0)");
}

TEST_F(LayerTweens, NewGlideStopsTheOldOneAndStartsWhereItStood) {
    Platform::Tween first = layer.TweenVolume(0, 1);
    Frames(20);
    float stood = layer.Volume();
    // The next three checks run before any frame passes: starting a glide on the same setting ends
    // the old one at once and leaves the current value alone.
    Platform::Tween second = layer.TweenVolume(2, 1);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(first.IsActive());
    EXPECT_FLOAT_EQ(layer.Volume(), stood);
    Frames(1);
    EXPECT_GT(layer.Volume(), stood); // climbs from there, not from the first glide's start
    // Long enough for both one-second glides to finish. Had the first kept running, it would have
    // pulled the volume towards 0 instead of 2.
    Frames(70);
    EXPECT_FLOAT_EQ(layer.Volume(), 2.0f);
}

TEST_F(LayerTweens, WritingDuringAGlideStopsItAndTheWrittenValueStays) {
    Platform::Tween glide = layer.TweenVolume(0, 1);
    Platform::Tween pitchGlide = layer.TweenPitch(2, 1, Platform::Ease::InBounce);
    Frames(5);
    layer.SetVolume(0.7f);
    EXPECT_FALSE(glide.IsActive());
    EXPECT_TRUE(pitchGlide.IsActive()) << "each setting has its own glide";
    // Gives a glide that was not really stopped time to overwrite 0.7.
    Frames(10);
    EXPECT_FLOAT_EQ(layer.Volume(), 0.7f);

    // Stopping keeps the pitch the glide had reached; it neither jumps to the target of 2 nor
    // returns to the start.
    layer.StopPitchTween();
    float pitch = layer.Pitch();
    Frames(10);
    EXPECT_FLOAT_EQ(layer.Pitch(), pitch);
}

TEST_F(LayerTweens, ALayerGoneMidGlideIsNeverWrittenAgain) {
    auto doomed = std::make_unique<AudioSettingsLayer>();
    Platform::Tween glide = doomed->TweenVolume(0, 1);
    Frames(2);
    // The layer has to end its own glide when destroyed, because the tween lives on outside it and
    // would write through a dangling pointer at the next step.
    doomed.reset();
    EXPECT_FALSE(glide.IsActive());
    Frames(5); // under the address sanitizer a write into the freed layer would stop here
}

// A container with a plain layer, as a group or a stream would be.
struct Holder final : IAudioSettingsContainer {
    AudioSettingsLayer layer;
    AudioSettingsLayer& Settings() override { return layer; }
};

// The signature takes and returns Holder*, so a case compiles only if the function gives back the
// caller's own container type and not just the interface. Chained calls depend on that.
struct MissingCase {
    const char* name;
    std::function<Holder*(Holder*)> call;
};

class MissingContainer : public AudioFixture, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingContainer, WarnsAndPassesNullOn) {
    EXPECT_EQ(GetParam().call(nullptr), nullptr);
    // Exactly one warning: a function that passed null on to another checked function would log
    // two.
    EXPECT_EQ(log.Messages(LogLevel::Warning), std::vector<std::string>{"Container not found."});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

using X = AudioContainerExtensions;
// A new container function needs an entry here to be held to the same rule for null.
INSTANTIATE_TEST_SUITE_P(
    Functions, MissingContainer,
    ::testing::Values(MissingCase{"SetVolume", [](Holder* c) { return X::SetVolume(c, 0.5f); }},
                      MissingCase{"SetPitch", [](Holder* c) { return X::SetPitch(c, 2); }},
                      MissingCase{"SetMute", [](Holder* c) { return X::SetMute(c, true); }},
                      MissingCase{"SetPause", [](Holder* c) { return X::SetPause(c, true); }},
                      MissingCase{"TweenVolume", [](Holder* c) { return X::TweenVolume(c, 0, 1); }},
                      MissingCase{"StopVolumeTween", [](Holder* c) { return X::StopVolumeTween(c); }},
                      MissingCase{"TweenPitch", [](Holder* c) { return X::TweenPitch(c, 0, 1); }},
                      MissingCase{"StopPitchTween", [](Holder* c) { return X::StopPitchTween(c); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MissingContainer, CallsChainOnTheSameContainerAndGlidesReachTheCallback) {
    Holder holder;
    Platform::Tween seen;
    // Runs from the inside out: volume, then mute, then pause, each call handing the container to
    // the next.
    Holder* back = X::SetPause(X::SetMute(X::SetVolume(&holder, 0.25f), true), true);
    EXPECT_EQ(back, &holder);
    EXPECT_EQ(X::TweenPitch(&holder, 3, 0.1f, [&](Platform::Tween t) { seen = t; }), &holder);
    // No frame has passed since the call, so the callback must receive the running glide during
    // TweenPitch itself.
    EXPECT_TRUE(seen.IsActive());
    EXPECT_FLOAT_EQ(holder.layer.Volume(), 0.25f);
    EXPECT_TRUE(holder.layer.Mute());
    EXPECT_TRUE(holder.layer.Pause());
    Frames(10);
    EXPECT_FLOAT_EQ(holder.layer.Pitch(), 3.0f);
    // With a container present, none of the calls may log the warning that a null one causes.
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
}

} // namespace
