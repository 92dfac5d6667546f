// Playback of audio sources on the null device, which advances in step with frames.

#include "AudioTestClips.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/Cloner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Platform;
using AudioTest::Constant;

namespace {

// At 60 frames per second a one-second clip lasts 60 frames, which is where the frame counts in
// these tests come from.
constexpr double Dt = 1.0 / 60;

// The host is declared before the audio system, so it is constructed first and destroyed last.
class Playback : public ::testing::Test {
protected:
    SceneHost host;
    AudioSystem audio; // null output

    // The component is added to an active object before it has a clip, so a source made here stays
    // silent until the test calls Play. The returned pointer is borrowed from the scene object.
    AudioSource* Source(std::shared_ptr<AudioClip> clip, const char* name = "speaker") {
        auto* s = SceneObject::Create(name)->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }
    void Frames(int n, double dt = Dt) {
        for (int i = 0; i < n; ++i) {
            host.Frame(dt);
        }
    }
    // The cast is to a reference, so a device of another type throws std::bad_cast instead of
    // yielding a null pointer.
    const std::vector<float>& Output() { return dynamic_cast<NullAudioDevice&>(audio.Device()).LastOutput(); }
    // The one level every sample of the last frame's output has, or NaN when they differ.
    float Level() {
        // NaN fails every equality, near and ordering check, so a buffer that is empty or not
        // level throughout can't pass a test by chance. Both channels are compared, as the samples
        // are interleaved.
        const auto& out = Output();
        if (out.empty()) {
            return NAN;
        }
        for (float s : out) {
            if (std::fabs(s - out.front()) > 1e-6f) {
                return NAN;
            }
        }
        return out.front();
    }
};

// framesToEnd is the clip's length divided by pitch times dt, rounded up: 1.0 s at pitch 2 and
// 1/60 s per frame gives 30, and 0.25 s at 0.1 s per frame gives 2.5, so 3.
struct EndCase {
    const char* name;
    double seconds;
    int rate;
    float pitch;
    double dt;
    int framesToEnd; // the frame after which the clip has ended
};

class EndsOnTime : public Playback, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndsOnTime, IsPlayingTurnsFalseOnTheFrameTheClipRunsOut) {
    const EndCase& c = GetParam();
    AudioSource* s = Source(Constant(0.1f, c.seconds, c.rate));
    s->SetPitch(c.pitch);
    s->Play();
    ASSERT_TRUE(s->IsPlaying());
    // Stops one frame short of the end. For the clip shorter than a frame this runs no frames at
    // all and checks the state right after Play.
    Frames(c.framesToEnd - 1, c.dt);
    EXPECT_TRUE(s->IsPlaying());
    // Time is a position in the clip rather than elapsed time, so pitch scales it: 29 frames at
    // pitch 2 make about 0.967 s.
    double played = (c.framesToEnd - 1) * c.dt * c.pitch;
    EXPECT_NEAR(s->Time(), played, 1e-3);
    Frames(1, c.dt);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(s->IsPaused());
    // A clip that ran out goes back to the start and releases its voice, unlike a paused one,
    // which keeps its place.
    EXPECT_EQ(s->Time(), 0.0f);
    EXPECT_EQ(audio.PlayingVoices(), 0);
}

// The resampled cases show that the clip's rate doesn't change its length: 1.5 s at pitch 1.5 is
// still one second, or 60 frames.
INSTANTIATE_TEST_SUITE_P(Clips, EndsOnTime,
                         ::testing::Values(EndCase{"OneSecond", 1.0, 48000, 1, Dt, 60},
                                           EndCase{"PitchTwoHalvesTheTime", 1.0, 48000, 2, Dt, 30},
                                           EndCase{"PitchHalfDoublesTheTime", 1.0, 48000, 0.5f, Dt, 120},
                                           EndCase{"ResampledFromCdRate", 1.0, 44100, 1, Dt, 60},
                                           EndCase{"ResampledAndPitched", 1.5, 44100, 1.5f, Dt, 60},
                                           EndCase{"EndInsideAFrame", 0.25, 48000, 1, 0.1, 3},
                                           EndCase{"ShorterThanAFrame", 0.005, 48000, 1, Dt, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Playback, AnUpdateSeesTheEndExactlyTheClipsLengthAfterItPlayed) {
    // The game starts sounds from its hooks and checks for their end in its hooks.
    struct Player : Behaviour {
        AudioSource* source = nullptr;
        long startFrame = 3;
        long endFrame = -1;
        void Update() override {
            // Play is called from inside a frame, so the test also fixes where in the frame the
            // audio advances relative to Update.
            if (Time::FrameCount() == startFrame) {
                source->Play();
            } else if (Time::FrameCount() > startFrame && endFrame < 0 && !source->IsPlaying()) {
                // endFrame is negative until the end is first seen, so later updates don't
                // overwrite it.
                endFrame = Time::FrameCount();
            }
        }
    };
    auto* player = SceneObject::Create("player")->AddComponent<Player>();
    player->source = Source(Constant(0.1f, 0.5));
    Frames(40);
    // The half-second clip takes 30 steps, in frames 3 to 32, the frame that called Play included.
    // The Update of frame 33 is the first to see it ended.
    EXPECT_EQ(player->endFrame, 3 + 30);
}

TEST_F(Playback, PauseHoldsThePlaceAndUnPauseResumesIt) {
    AudioSource* s = Source(Constant(0.5f, 1.0));
    s->Play();
    Frames(30);
    s->Pause();
    // 200 frames are more than three seconds, so a pause that let time run would end the
    // one-second clip here.
    Frames(200);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    EXPECT_NEAR(s->Time(), 0.5, 1e-3);
    EXPECT_EQ(Level(), 0.0f) << "a paused source is silent";

    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    // 30 frames were played before the pause, so 29 more leave exactly one.
    Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(Level(), 0.5f);
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Playback, PauseAndUnPauseOutsidePlaybackDoNothing) {
    AudioSource* s = Source(Constant(0.5f, 0.5));
    s->Pause();
    s->UnPause();
    EXPECT_FALSE(s->IsPlaying());
    Frames(5);
    EXPECT_FALSE(s->IsPlaying()) << "UnPause must not start a stopped source";
    s->Play();
    s->Pause();
    // Had Play resumed instead of restarting, or left the source paused, the end 30 frames later
    // would not fit.
    s->Play(); // Play restarts a paused source from the top
    EXPECT_TRUE(s->IsPlaying());
    Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Playback, ALoopNeverEndsUntilLoopIsTurnedOff) {
    AudioSource* s = Source(Constant(0.25f, 1.0));
    s->SetLoop(true);
    s->Play();
    // 1215 frames are 20.25 s, that is 20 full rounds of the one-second clip and a quarter of the
    // next.
    Frames(60 * 20 + 15);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.25, 1e-3) << "time wraps around with the loop";
    EXPECT_EQ(Level(), 0.25f) << "no gap at the loop point";

    // The current round is played out: 0.75 s remain, so the end comes with the 45th frame.
    s->SetLoop(false);
    Frames(44);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
}

// The clips hold 0.25 and 0.5, so expected is (0.25 * volumeA + 0.5 * volumeB) * master, with
// volumes clamped and a muted voice counting as 0.
struct LevelCase {
    const char* name;
    float volumeA, volumeB;
    bool muteA, muteB;
    float master;
    float expected;
};

class MixLevel : public Playback, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MixLevel, VoicesSumWithTheirVolumesMutesAndTheMaster) {
    const LevelCase& c = GetParam();
    AudioSource* a = Source(Constant(0.25f, 2.0), "a");
    AudioSource* b = Source(Constant(0.5f, 2.0), "b");
    a->SetVolume(c.volumeA);
    b->SetVolume(c.volumeB);
    a->SetMute(c.muteA);
    b->SetMute(c.muteB);
    audio.SetMasterVolume(c.master);
    a->Play();
    b->Play();
    Frames(2); // past the gain ramp of the first buffer
    EXPECT_NEAR(Level(), c.expected, 1e-6);
    // Muted or not, both keep time and end together.
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    // With the two frames above this makes 120, the full two seconds of both clips.
    Frames(118);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
}

// In the clamped case a volume of 3 counts as 1, giving 0.25 + 0.5 = 0.75 rather than 1.25. A
// volume of -1 counts as 0 and leaves the 0.5 of the other voice.
INSTANTIATE_TEST_SUITE_P(Levels, MixLevel,
                         ::testing::Values(LevelCase{"TwoVoicesSum", 1, 1, false, false, 1, 0.75f},
                                           LevelCase{"VolumesScale", 0.5f, 0.5f, false, false, 1, 0.375f},
                                           LevelCase{"MuteSilencesOne", 1, 1, false, true, 1, 0.25f},
                                           LevelCase{"MuteSilencesBoth", 1, 1, true, true, 1, 0.0f},
                                           LevelCase{"MasterScalesAll", 1, 1, false, false, 0.5f, 0.375f},
                                           LevelCase{"VolumeIsClampedToOne", 3, 1, false, false, 1, 0.75f},
                                           LevelCase{"NegativeVolumeIsSilence", -1, 1, false, false, 1,
                                                     0.5f}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Playback, LoudVoicesAreLimitedBelowFullScale) {
    // Six voices at 0.9 sum to 5.4, far past full scale.
    for (int i = 0; i < 6; ++i) {
        Source(Constant(0.9f, 1.0))->Play();
    }
    Frames(2);
    float level = Level();
    EXPECT_LE(level, 1.0f);
    EXPECT_GT(level, 0.95f) << "the limiter bends, it does not duck";
}

TEST_F(Playback, StopEndsAtOnceAndSilences) {
    AudioSource* s = Source(Constant(0.5f, 1.0));
    s->Play();
    Frames(10);
    s->Stop();
    // The source reports the stop before another frame runs. The silent output is checked one
    // frame later, since Level reads the last buffer that was played.
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);
    Frames(1);
    EXPECT_EQ(Level(), 0.0f);
    EXPECT_EQ(audio.PlayingVoices(), 0);
}

TEST_F(Playback, PlayAgainRestartsFromTheTop) {
    AudioSource* s = Source(Constant(0.5f, 1.0));
    s->Play();
    Frames(40);
    s->Play();
    EXPECT_EQ(s->Time(), 0.0f);
    // The end is counted from the second Play: 60 frames after it, not 20 as the first would have
    // had left.
    Frames(59);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(audio.PlayingVoices(), 0) << "the first playback's voice was given back";
}

TEST_F(Playback, SetTimeMovesThePlayback) {
    AudioSource* s = Source(Constant(0.5f, 1.0));
    s->Play();
    // A quarter of a second remains, so the clip ends on the 15th frame. The new position can be
    // read back at once, before a frame has run.
    s->SetTime(0.75f);
    EXPECT_NEAR(s->Time(), 0.75, 1e-6);
    Frames(14);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Playback, ChangingTheClipStopsTheOldOne) {
    AudioSource* s = Source(Constant(0.5f, 1.0));
    s->Play();
    Frames(1);
    // Swapping the clip ends the playback instead of carrying it over, so the new clip needs its
    // own Play.
    s->SetClip(Constant(0.25f, 1.0));
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    Frames(2);
    EXPECT_EQ(Level(), 0.25f);
}

TEST_F(Playback, NothingToPlayIsNotAnError) {
    LogCapture log;
    AudioSource* noClip = Source(nullptr);
    noClip->Play();
    // A clip without samples is treated like a missing clip: Play returns without starting and
    // logs neither a warning nor an error.
    AudioSource* empty = Source(AudioClip::Create("empty", 48000, 1, {}));
    empty->Play();
    EXPECT_FALSE(noClip->IsPlaying());
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(Playback, DisablingOrDestroyingTheObjectStopsTheSound) {
    AudioSource* disabled = Source(Constant(0.25f, 1.0), "disabled");
    AudioSource* destroyed = Source(Constant(0.5f, 1.0), "destroyed");
    disabled->Play();
    destroyed->Play();
    Frames(1);
    // Deactivating stops the source at once, while the destroyed one is checked after frames have
    // run. The clips have different values, so a voice left over would show in the level as 0.25
    // or 0.5.
    disabled->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(disabled->IsPlaying());
    SceneObject::Destroy(destroyed->GetSceneObject());
    Frames(2);
    EXPECT_EQ(Level(), 0.0f);
    EXPECT_EQ(audio.PlayingVoices(), 0);
}

TEST_F(Playback, AnInactiveSourceDoesNotPlayAndSaysWhy) {
    LogCapture log;
    AudioSource* s = Source(Constant(0.5f, 1.0));
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    // Unlike a missing clip, playing a disabled source is reported, and exactly once.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(Playback, PlayOnAwakeStartsWhenTheObjectBecomesActive) {
    SceneObject* o = SceneObject::Create("ambience");
    // The object is deactivated before the component is added, so the clip and settings are in
    // place when activation starts the sound. The first source never sets PlayOnAwake, so this
    // also checks that it is on by default.
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->SetClip(Constant(0.5f, 1.0));
    EXPECT_FALSE(s->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());

    SceneObject* quiet = SceneObject::Create("quiet");
    quiet->SetActive(false);
    auto* q = quiet->AddComponent<AudioSource>();
    q->SetClip(Constant(0.5f, 1.0));
    q->SetPlayOnAwake(false);
    quiet->SetActive(true);
    EXPECT_FALSE(q->IsPlaying());
}

TEST_F(Playback, PausingTheSystemHoldsEveryVoice) {
    AudioSource* s = Source(Constant(0.5f, 0.5));
    s->Play();
    Frames(15);
    // A system pause leaves the source's own state alone: IsPlaying stays true, where pausing the
    // source turns it false. The 120 held frames don't count, so the clip still ends after 15 +
    // 15.
    audio.SetPaused(true);
    Frames(120);
    EXPECT_EQ(Level(), 0.0f);
    EXPECT_TRUE(s->IsPlaying());
    audio.SetPaused(false);
    Frames(14);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Playback, RunningOutOfVoicesDropsNewSoundsWithOneWarning) {
    LogCapture log;
    auto clip = Constant(0.001f, 1.0);
    std::vector<AudioSource*> sources;
    // Three more sources than voices: three Play calls find no voice, but only one warning is
    // logged.
    for (int i = 0; i < AudioSystem::MaxVoices + 3; ++i) {
        sources.push_back(Source(clip));
        sources.back()->Play();
    }
    EXPECT_EQ(audio.PlayingVoices(), AudioSystem::MaxVoices);
    EXPECT_FALSE(sources.back()->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    sources.front()->Stop();
    // No frame runs between Stop and Play, so a stopped voice must be reusable immediately.
    sources.back()->Play();
    EXPECT_TRUE(sources.back()->IsPlaying()) << "a stopped voice is free for the next sound";
}

TEST_F(Playback, ACloneKeepsEveryAuthoredSetting) {
    auto clip = Constant(0.5f, 1.0);
    SceneObject* original = SceneObject::Create("template");
    // Kept inactive so that the template never plays while it is being set up.
    original->SetActive(false);
    auto* s = original->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetPlayOnAwake(false);
    s->SetLoop(true);
    s->SetMute(true);
    s->SetVolume(0.3f);
    s->SetPitch(1.7f);
    s->SetSpatialBlend(0.6f);
    // These are the largest finite floats of either sign, which shows that neither the setters nor
    // the clone clamp the distances.
    s->SetMinDistance(-3.4028235e38f);
    s->SetMaxDistance(3.4028235e38f);

    auto* c = Cloner::Instantiate(*original)->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    // Compares pointers: the clone shares the clip instead of getting a copy of its samples.
    EXPECT_EQ(c->Clip(), clip);
    EXPECT_FALSE(c->PlayOnAwake());
    EXPECT_TRUE(c->Loop());
    EXPECT_TRUE(c->Mute());
    EXPECT_FLOAT_EQ(c->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(c->Pitch(), 1.7f);
    EXPECT_FLOAT_EQ(c->SpatialBlend(), 0.6f);
    EXPECT_FLOAT_EQ(c->MinDistance(), -3.4028235e38f);
    EXPECT_FLOAT_EQ(c->MaxDistance(), 3.4028235e38f);
}

TEST(PlaybackWithoutSystem, SourcesStaySilentAndNeverHang) {
    // There is a scene but no AudioSystem, so nothing would ever advance a playback to its end.
    // Play must therefore leave the source stopped, or code waiting for the end would wait
    // forever.
    SceneHost host;
    auto* s = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    s->SetClip(Constant(0.5f, 1.0));
    LogCapture log;
    s->Play();
    EXPECT_FALSE(s->IsPlaying()) << "a playback that can never end must not claim to run";
    host.Frame(Dt);
}

TEST(PlaybackAcrossSystems, AHandleFromAnEarlierSystemIsStale) {
    SceneHost host;
    auto* s = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    s->SetClip(Constant(0.5f, 1.0));
    {
        // The inner scope destroys the first system while the source still holds its handle. The
        // second system is created only afterwards, so the two never exist together.
        AudioSystem first;
        s->Play();
        EXPECT_TRUE(s->IsPlaying());
    }
    AudioSystem second;
    EXPECT_FALSE(s->IsPlaying());
    AudioSource* other = SceneObject::Create("other")->AddComponent<AudioSource>();
    other->SetClip(Constant(0.5f, 1.0));
    other->Play();
    EXPECT_FALSE(s->IsPlaying()) << "the old handle must not match the new voice in the same slot";
    // Stopping through the stale handle must not reach the other source's voice either.
    s->Stop();
    EXPECT_TRUE(other->IsPlaying());
}

} // namespace
