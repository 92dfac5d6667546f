// Streams on the null output: the three layers reach the source, completion comes on
// a known frame, and pooled streams go back to their pool.

#include "AudioTestFixture.h"

#include "appcore/audio/AudioContainerExtensions.h"
#include "appcore/audio/AudioGroup.h"
#include "appcore/audio/AudioStreamExtensions.h"
#include "appcore/audio/AudioStreamHandle.h"

#include <optional>
#include <string>
#include <vector>

using namespace AppCore;
using namespace AppCoreTests;
using Platform::AudioSource;
using Platform::LogLevel;
using X = AudioContainerExtensions;
using Flag = OverrideAudioSettingsFlag;

namespace {

// Starts the services before each test, so the groups, the master and a filled stream pool are
// ready. The two parameterised fixtures below build on it.
class AudioStreamTest : public AudioFixture {
protected:
    AudioStreamTest() { StartServices(); }

    static AudioSource* SourceOf(IAudioStream* s) { return s->Source(); }
    static const std::vector<IAudioStream*>& Members(const std::shared_ptr<IAudioGroup>& g) {
        // Casting to a reference throws if the group is of another class, so the test fails there
        // instead of going on with a null pointer. The result is the group's live list, not a
        // copy.
        return dynamic_cast<AudioGroup&>(*g).Members();
    }
    static bool InGroup(const std::shared_ptr<IAudioGroup>& g, IAudioStream* s) {
        auto& m = Members(g);
        return std::find(m.begin(), m.end(), s) != m.end();
    }
};

TEST_F(AudioStreamTest, OneCallPlaysAPooledStreamInTheDefaultGroupThroughTheMixer) {
    auto clip = Clip("blip", 0.1, 0.5f);
    int completed = 0;
    // The 0.1 s clip is checked on both sides of its end: no completion after six frames in all,
    // exactly one after eight.
    IAudioStream* stream = AudioStream::Play(clip, {.onComplete = [&] { ++completed; }});
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Group(), DefaultGroup());
    EXPECT_TRUE(InGroup(DefaultGroup(), stream));
    EXPECT_EQ(stream->Clip(), clip);
    AudioSource* source = SourceOf(stream);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Volume(), 1.0f);
    EXPECT_EQ(source->Pitch(), 1.0f);
    EXPECT_EQ(StreamPool()->CountActive(), 1);

    Frames(1);
    // The clip's amplitude is 0.5 and all three layers stand at 1, so the peak at the output
    // should be about 0.5.
    EXPECT_NEAR(OutputPeak(), 0.5f, 0.05f) << "the clip is heard";
    Frames(5);
    EXPECT_EQ(completed, 0);
    Frames(2);
    EXPECT_EQ(completed, 1);
    // Completion does more than run the callback: the stream goes back to the pool, stops counting
    // as active and leaves its group.
    EXPECT_TRUE(IsIdleInPool(stream));
    EXPECT_EQ(StreamPool()->CountActive(), 0);
    EXPECT_TRUE(Members(DefaultGroup()).empty());
    // The output needs one more frame before it can show the silence that follows.
    Frames(1);
    EXPECT_EQ(OutputPeak(), 0.0f);
}

// The three volumes, the three mutes and the override flags go in; the last two fields are what
// the source must end up with.
struct MixCase {
    const char* name;
    float stream, master, group;
    bool streamMute, masterMute, groupMute;
    Flag flags;
    float volume;
    bool mute;
};

class Mix : public AudioStreamTest, public ::testing::WithParamInterface<MixCase> {};

TEST_P(Mix, SourceGetsTheProductOfVolumesAndAnyMuteUnlessTheGroupIsOverridden) {
    const MixCase& c = GetParam();
    auto music = MusicGroup();
    // Group and master are set before the play, so the first two checks show that a starting
    // stream picks up values it never heard announced.
    X::SetMute(X::SetVolume(music.get(), c.group), c.groupMute);
    X::SetMute(X::SetVolume(AudioSettingsManager::Instance(), c.master), c.masterMute);
    IAudioStream* s = AudioStream::Play(Clip("loop", 1), {.volume = c.stream,
                                                          .group = music,
                                                          .loop = true,
                                                          .mute = c.streamMute,
                                                          .overrideGroupFlags = c.flags});
    // For the case Product this is 0.5 * 0.8 * 0.5 = 0.2. With the group's volume overridden its
    // factor drops out, leaving 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(SourceOf(s)->Volume(), c.volume);
    EXPECT_EQ(SourceOf(s)->Mute(), c.mute);

    // The same values reached through change events instead of a fresh play.
    X::SetVolume(music.get(), 1.0f);
    X::SetVolume(music.get(), c.group);
    // Flipped and then restored, because a layer announces a mute only when it changes; writing
    // the same value again would reach no listener.
    X::SetMute(music.get(), !c.groupMute);
    X::SetMute(music.get(), c.groupMute);
    EXPECT_FLOAT_EQ(SourceOf(s)->Volume(), c.volume);
    EXPECT_EQ(SourceOf(s)->Mute(), c.mute);
}

// The source is muted if the stream or the master is, or the group unless Flag::Mute is set. The
// cases MasterMuteCannotBeOverridden and StreamMute carry that flag and stay muted, so it lifts
// only the group's mute. A muted case keeps its volume of 1: muting does not go through the
// volume.
INSTANTIATE_TEST_SUITE_P(
    Layers, Mix,
    ::testing::Values(
        MixCase{"AllFull", 1, 1, 1, false, false, false, Flag::None, 1, false},
        MixCase{"Product", 0.5f, 0.8f, 0.5f, false, false, false, Flag::None, 0.2f, false},
        MixCase{"GroupVolumeOverridden", 0.5f, 0.8f, 0.5f, false, false, false, Flag::Volume, 0.4f, false},
        MixCase{"GroupMute", 1, 1, 1, false, false, true, Flag::None, 1, true},
        MixCase{"GroupMuteOverridden", 1, 1, 1, false, false, true, Flag::Mute, 1, false},
        MixCase{"MasterMuteCannotBeOverridden", 1, 1, 1, false, true, false, Flag::Mute, 1, true},
        MixCase{"StreamMute", 1, 1, 1, true, false, false, Flag::Mute, 1, true},
        MixCase{"BothOverridden", 0.5f, 1, 0.1f, false, false, true, Flag::Volume | Flag::Mute, 0.5f, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AudioStreamTest, MutingTheDefaultGroupMutesItsStreamsExceptThoseThatOverrideIt) {
    IAudioStream* plain = AudioStream::Play(Clip("a", 1), {.loop = true});
    IAudioStream* own = AudioStream::Play(Clip("b", 1), {.loop = true, .overrideGroupFlags = Flag::Mute});
    // The group is muted while both streams are playing, so the change has to reach them through
    // the group's event.
    X::SetMute(DefaultGroup().get(), true);
    EXPECT_TRUE(SourceOf(plain)->Mute());
    EXPECT_FALSE(SourceOf(own)->Mute());
    X::SetMute(DefaultGroup().get(), false);
    EXPECT_FALSE(SourceOf(plain)->Mute());
}

TEST_F(AudioStreamTest, PausedStreamsNeverCompleteAndFinishNormallyOnceResumed) {
    int completed = 0;
    IAudioStream* s = AudioStream::Play(Clip("short", 0.05), {.onComplete = [&] { ++completed; }});
    // This stream ignores its group's pause, so it can be held here only by the master's.
    IAudioStream* own = AudioStream::Play(Clip("short", 0.05), {.overrideGroupFlags = Flag::Pause});
    X::SetPause(AudioSettingsManager::Instance(), true);
    EXPECT_TRUE(SourceOf(s)->IsPaused());
    EXPECT_TRUE(SourceOf(own)->IsPaused()) << "the master's pause cannot be overridden";
    // Far longer than the 0.05 s clip. The check that completes streams which have stopped playing
    // must not take a paused one for a finished one.
    Frames(30);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(StreamPool()->CountActive(), 2);

    X::SetPause(AudioSettingsManager::Instance(), false);
    // The pause came before any frame ran, so the whole clip is still to be played after resuming:
    // not finished after two frames, finished after five.
    Frames(2);
    EXPECT_EQ(completed, 0);
    Frames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(StreamPool()->CountActive(), 0);
}

TEST_F(AudioStreamTest, AStreamPlayedPausedHoldsRightAfterItStarts) {
    IAudioStream* s = AudioStream::Play(Clip("held", 0.05), {.pause = true});
    EXPECT_TRUE(SourceOf(s)->IsPaused());
    // Many times what the clip needs, so a stream that was not really held would be back in the
    // pool by now.
    Frames(20);
    EXPECT_FALSE(IsIdleInPool(s));
}

TEST_F(AudioStreamTest, ALoopCompletesOnlyThroughStopWhichRunsTheCallbacksInOrderOnce) {
    std::vector<int> calls;
    AudioStream::Builder builder = AudioStream::GetBuilder();
    builder.SetClip(Clip("loop", 0.05)).SetLoop(true).SetOnComplete([&] { calls.push_back(1); });
    // A second callback is added to the first and does not replace it, as the order {1, 2} below
    // shows.
    builder.SetOnComplete([&] { calls.push_back(2); });
    IAudioStream* s = builder.Play();
    // The 0.05 s clip starts over many times in these frames, and no round may count as a
    // completion.
    Frames(60);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(SourceOf(s)->IsPlaying());

    // Stop completes the stream within the call, so the callbacks have run and the stream is idle
    // before the next line, without a frame between.
    AudioStreamExtensions::Stop(s);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(IsIdleInPool(s));
    // Going back to the pool clears the loop setting; otherwise the next user's clip would repeat
    // as well.
    EXPECT_FALSE(s->Loop());
    AudioStreamExtensions::Stop(s);
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "the list is empty after a completion";
}

TEST_F(AudioStreamTest, ReplayingFromACompletionKeepsTheNewPlaysWayBackToThePool) {
    auto clip = Clip("chain", 0.05);
    int chained = 0;
    IAudioStream* second = nullptr;
    // The inner play starts while the first completion is still running, and on the same stream,
    // so the stream must be back in the pool before the callbacks are called. The completion must
    // also not clear the callback list after calling them, or it would wipe what the new play has
    // just registered and chained would stay 0.
    IAudioStream* first = AudioStream::Play(
        clip, {.onComplete = [&] { second = AudioStream::Play(clip, {.onComplete = [&] { ++chained; }}); }});
    // Enough for the first clip to end and the second to begin, but not for the second to end.
    Frames(5);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, first) << "the stream just returned goes out first";
    EXPECT_TRUE(SourceOf(second)->IsPlaying());
    Frames(5);
    EXPECT_EQ(chained, 1);
    EXPECT_TRUE(IsIdleInPool(second));
    EXPECT_EQ(StreamPool()->CountActive(), 0);
}

TEST_F(AudioStreamTest, PlayingOneStreamManyTimesKeepsOneSubscriptionOnTheMaster) {
    // A first play, allowed to finish, so the counts below are taken from a stream that has
    // already been used once. Subscriptions made on first use then belong to the baseline.
    AudioStream::Play(Clip("warm", 0.02));
    Frames(5);
    size_t listeners = Master().OnVolumeChanged().ListenerCount();
    size_t groupListeners = DefaultGroup()->Settings().OnMute().ListenerCount();
    for (int i = 0; i < 25; ++i) {
        // Stopping at once returns the stream before the next round, so the pool hands out the
        // same one each time. A play that subscribed again without unsubscribing would leave 25
        // extra listeners.
        AudioStreamExtensions::Stop(AudioStream::Play(Clip("again", 0.02)));
    }
    EXPECT_EQ(Master().OnVolumeChanged().ListenerCount(), listeners);
    EXPECT_EQ(DefaultGroup()->Settings().OnMute().ListenerCount(), groupListeners);
    // The pool did not grow either, so the steady counts do not come from spreading the plays over
    // new streams.
    EXPECT_EQ(StreamPool()->CountAll(), AudioStreamManager::InitialStreams);
}

TEST_F(AudioStreamTest, UnplayedOrDroppedBuildersSendTheirStreamBack) {
    {
        // The builder takes its stream from the pool when it is created, not when it plays. The
        // inner block ends its life, and its destruction has to give the stream back.
        AudioStream::Builder dropped = AudioStream::GetBuilder();
        dropped.SetClip(Clip("never", 1));
        EXPECT_EQ(StreamPool()->CountActive(), 1);
    }
    EXPECT_EQ(StreamPool()->CountActive(), 0);

    AudioStream::Builder late = AudioStream::GetBuilder();
    AudioStream* stream = late.Stream();
    // The builder is still alive here, but its stream has not been played, so the frame returns it
    // to the pool anyway.
    Frames(1);
    EXPECT_TRUE(IsIdleInPool(stream)) << "the per-frame check completes a stream that is not playing";
    // The builder stays usable after that: playing it late still yields the very stream it was
    // given.
    EXPECT_EQ(late.Play(), stream);
}

TEST_F(AudioStreamTest, PoolGrowsWhenEveryStreamIsBusy) {
    // No frame runs during the loop, so no stream can come back in between. Ten initial streams
    // and three more plays make 13.
    for (int i = 0; i < AudioStreamManager::InitialStreams + 3; ++i) {
        AudioStream::Play(Clip("crowd", 1));
    }
    EXPECT_EQ(StreamPool()->CountAll(), AudioStreamManager::InitialStreams + 3);
    EXPECT_EQ(StreamPool()->CountActive(), AudioStreamManager::InitialStreams + 3);
}

TEST_F(AudioStreamTest, AGivenSourceGetsANewStreamOnEveryCallAndAGoneOneFallsBackToThePool) {
    auto* speaker = Platform::SceneObject::Create("speaker");
    auto* source = speaker->AddComponent<AudioSource>();
    // A stream on a given source is a new component on that source's object. Two plays therefore
    // leave two streams there and take none from the pool.
    AudioStream::Play(Clip("one", 0.05), {.source = source});
    IAudioStream* second = AudioStream::Play(Clip("two", 0.05), {.source = source});
    EXPECT_EQ(speaker->GetComponents<AudioStream>().size(), 2u);
    EXPECT_EQ(StreamPool()->CountActive(), 0);
    Frames(10);
    EXPECT_EQ(speaker->GetComponent<AudioStream>()->GetSceneObject(), speaker) << "not pooled: it stays";
    // Only the return to the pool resets a stream, and this one has no pool to return to.
    EXPECT_EQ(second->Group(), DefaultGroup()) << "completion alone does not reset a stream of its own";

    // Platform::Ref notices that its object has been destroyed, where the raw pointer would
    // dangle. Play can therefore recognise the missing source and use a pooled stream.
    Platform::Ref<AudioSource> gone(source);
    Platform::SceneObject::DestroyImmediate(speaker);
    AudioStream::Play(Clip("three", 0.05), {.source = gone});
    EXPECT_EQ(StreamPool()->CountActive(), 1);
}

TEST_F(AudioStreamTest, PitchFollowsTheLayersThroughPitchEventsAndResetRestoresIt) {
    IAudioStream* s = AudioStream::Play(Clip("tone", 1), {.loop = true, .pitch = 1.5f});
    EXPECT_FLOAT_EQ(SourceOf(s)->Pitch(), 1.5f);
    X::SetPitch(DefaultGroup().get(), 2);
    // The stream's own 1.5 times the group's 2. The master's 2 then makes it 6, and dropping the
    // group's factor brings it back to 1.5 * 2 = 3.
    EXPECT_FLOAT_EQ(SourceOf(s)->Pitch(), 3.0f);

    X::SetPitch(AudioSettingsManager::Instance(), 2);
    EXPECT_FLOAT_EQ(SourceOf(s)->Pitch(), 6.0f);
    AudioStreamExtensions::SetOverrideGroupFlags(s, Flag::Pitch);
    EXPECT_FLOAT_EQ(SourceOf(s)->Pitch(), 3.0f) << "dropping the group's pitch applies at once";

    AudioStreamExtensions::Stop(s);
    X::SetPitch(AudioSettingsManager::Instance(), 1);
    // The group's pitch is still 2, so a result of 1 shows that the idle stream follows neither
    // its former group nor its own earlier 1.5.
    EXPECT_EQ(SourceOf(s)->Pitch(), 1.0f);
}

// Master, group and own pitch go in, and the last field is the pitch the source must have directly
// after the play.
struct PitchCase {
    const char* name;
    float master, group;
    std::optional<float> stream; // none: played without a pitch argument
    Flag flags;
    float pitch;
};

class PitchMix : public AudioStreamTest, public ::testing::WithParamInterface<PitchCase> {};

// Set before the play, the master and group pitch announce nothing the new stream could
// hear: the play itself must combine them, like volume.
TEST_P(PitchMix, APlayStartsAtTheProductOfThePitches) {
    const PitchCase& c = GetParam();
    auto music = MusicGroup();
    X::SetPitch(music.get(), c.group);
    X::SetPitch(AudioSettingsManager::Instance(), c.master);
    IAudioStream* s = AudioStream::Play(Clip("voice", 1),
                                        {.group = music, .pitch = c.stream, .overrideGroupFlags = c.flags});
    EXPECT_FLOAT_EQ(SourceOf(s)->Pitch(), c.pitch);
}

// A missing stream pitch counts as 1. AllThree gives 1.5 * 0.5 * 2 = 1.5; with the group
// overridden the same values give 1.5 * 2 = 3.
INSTANTIATE_TEST_SUITE_P(
    Layers, PitchMix,
    ::testing::Values(PitchCase{"Neutral", 1, 1, std::nullopt, Flag::None, 1},
                      PitchCase{"MasterOnly", 1.5f, 1, std::nullopt, Flag::None, 1.5f},
                      PitchCase{"GroupOnly", 1, 0.5f, std::nullopt, Flag::None, 0.5f},
                      PitchCase{"MasterAndGroup", 1.5f, 0.5f, std::nullopt, Flag::None, 0.75f},
                      PitchCase{"GroupOverridden", 1.5f, 0.5f, std::nullopt, Flag::Pitch, 1.5f},
                      PitchCase{"AllThree", 1.5f, 0.5f, 2.0f, Flag::None, 1.5f},
                      PitchCase{"OwnPitchGroupOverridden", 1.5f, 0.5f, 2.0f, Flag::Pitch, 3.0f}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AudioStreamTest, AHandleLapsesWhenItsPooledStreamGoesBackAndStaysWithItsNextUse) {
    IAudioStream* beep = AudioStream::Play(Clip("beep", 0.05));
    // The handle is tied to this one use of the stream and not just to its address, which the pool
    // will hand out again.
    AudioStreamHandle held(beep);
    EXPECT_EQ(held.Get(), beep);
    Frames(5); // the clip ends by itself
    EXPECT_TRUE(IsIdleInPool(beep));
    EXPECT_EQ(held.Get(), nullptr);

    IAudioStream* next = AudioStream::Play(Clip("next", 1), {.loop = true});
    // An assertion that ends the test, because what follows only means something if both plays
    // share the same object.
    ASSERT_EQ(next, beep) << "the pool hands out the voice it just got back";
    AudioStreamHandle current(next);
    EXPECT_EQ(held.Get(), nullptr) << "the old handle does not wake up with the voice's next use";
    EXPECT_EQ(current.Get(), next);
    // The lapsed handle yields null, so Stop does nothing to the new play. Through the raw pointer
    // it would have cut off a sound that belongs to someone else.
    AudioStreamExtensions::Stop(held.Get());
    EXPECT_TRUE(SourceOf(next)->IsPlaying());

    // A stream of the caller's own source is never handed to anyone else: it stays held.
    auto* speaker = Platform::SceneObject::Create("Speaker");
    IAudioStream* own =
        AudioStream::Play(Clip("own", 0.05), {.source = speaker->AddComponent<AudioSource>()});
    AudioStreamHandle ownHeld(own);
    // The clip has ended by now, but the end of a play does not lapse the handle when the stream
    // never goes back to a pool.
    Frames(5);
    EXPECT_EQ(ownHeld.Get(), own);
    // Destroying the object takes the stream with it, and the handle must then yield null instead
    // of a dangling pointer.
    Platform::SceneObject::DestroyImmediate(speaker);
    EXPECT_EQ(ownHeld.Get(), nullptr);
}

TEST_F(AudioStreamTest, MasterGlideReachesPlayingSources) {
    IAudioStream* s = AudioStream::Play(Clip("pad", 2), {.loop = true});
    // Each step of the glide is announced by the master, and the playing source has to follow it
    // down without being played again.
    X::TweenVolume(AudioSettingsManager::Instance(), 0, 0.25f);
    Frames(5);
    float midway = SourceOf(s)->Volume();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    Frames(20);
    EXPECT_EQ(SourceOf(s)->Volume(), 0.0f);
}

TEST_F(AudioStreamTest, StreamFunctionsOnAMissingStreamWarn) {
    EXPECT_EQ(AudioStreamExtensions::SetID(nullptr, "x"), nullptr);
    EXPECT_EQ(AudioStreamExtensions::SetOnComplete(nullptr, [] {}), nullptr);
    EXPECT_EQ(AudioStreamExtensions::SetOverrideGroupFlags(nullptr, Flag::Mute), nullptr);
    AudioStreamExtensions::Stop(nullptr);
    // One warning per call, four in all; the setters pass the null on, as the container functions
    // do.
    EXPECT_EQ(log.Messages(LogLevel::Warning), std::vector<std::string>(4, "Stream not found."));
}

TEST_F(AudioStreamTest, ThePoolIsMadeOfTenIdleNonSpatialStreamsThatSurviveSceneLoads) {
    Pooling::Pool* pool = StreamPool();
    EXPECT_EQ(pool->GetSceneObject()->Name(), "Pool_AudioStreams");
    EXPECT_EQ(pool->CountInactive(), 10);
    EXPECT_EQ(pool->Template()->Name(), "AudioStream_Prefab");
    auto* source = pool->Template()->GetComponent<AudioSource>();
    // The pooled streams are copies of this template, so its source settings are checked once here
    // and not on each stream.
    EXPECT_EQ(source->SpatialBlend(), 0.0f);
    EXPECT_EQ(source->MaxDistance(), std::numeric_limits<float>::max());
    EXPECT_EQ(source->MinDistance(), -std::numeric_limits<float>::max());

    // The pool must outlive the scene it was made in; the same pointer afterwards shows that it
    // was not rebuilt.
    host.LoadScene("Game");
    EXPECT_EQ(StreamPool(), pool);
    IAudioStream* s = AudioStream::Play(Clip("after", 0.05));
    // Ten streams numbered from 0 end at 9, so the first play gets the last one. It is an original
    // that survived the load, not a new one.
    EXPECT_EQ(SourceOf(s)->GetSceneObject()->Name(), "Pooled_AudioStream_Prefab_9");
}

// Built on AppCoreFixture and not on AudioFixture, so no audio output is set up for this test.
class AudioWithoutDevice : public AppCoreFixture {};

TEST_F(AudioWithoutDevice, PlaysCompleteAtTheNextFrameWhenThereIsNoAudioSystem) {
    int completed = 0;
    // 48000 samples at 48000 per second last one second, so a completion after a single frame
    // cannot come from reaching the clip's end.
    auto clip = Platform::AudioClip::Create("silent", 48000, 1, std::vector<float>(48000, 0.5f));
    IAudioStream* s = AudioStream::Play(clip, {.onComplete = [&] { ++completed; }});
    ASSERT_NE(s, nullptr);
    Frames(1);
    EXPECT_EQ(completed, 1);
    // Running without audio counts as a normal state: the callback still comes and no error is
    // logged.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
