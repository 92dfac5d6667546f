// The system on SDL's audio output, and its fallback when no output opens.

#include "AudioTestClips.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

using namespace Platform;

namespace {

// Chooses SDL's audio driver for one test and puts the previous choice back.
class DriverChoice {
public:
    // Affects only a device opened afterwards, so tests declare it first; it is then also
    // destroyed last, after the audio system has gone. The old value is copied because setenv may
    // invalidate the text from getenv.
    explicit DriverChoice(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            _previous = old;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverChoice() {
        if (_previous) {
            setenv("SDL_AUDIODRIVER", _previous->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> _previous;
};

TEST(SdlOutput, OpensAndPlaysAClipToItsEndOnTheCallbackThread) {
    DriverChoice driver("dummy");
    SceneHost host;
    // Has to exist before the audio system, whose constructor may log why the output did not open.
    LogCapture log;
    AudioSystem audio(AudioSystem::Output::Device);
    ASSERT_TRUE(audio.HasRealDevice()) << (log.Entries().empty() ? "" : log.Entries().front().message);
    EXPECT_NE(audio.Device().Name().find("dummy"), std::string::npos) << audio.Device().Name();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(AudioTest::Constant(0.5f, 0.2));
    // At pitch 2 the 0.2 s clip runs out after about 0.1 s.
    source->SetPitch(2);
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "playing from the call on, before the callback has seen it";

    const auto start = std::chrono::steady_clock::now();
    float furthest = 0;
    // The callback plays in real time on its own thread, so the test waits by the clock. The 10 s
    // limit turns a stuck callback into a failure instead of a hang.
    while (source->IsPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        host.Frame(0.005);
        // The maximum is kept because a position read after the clip has ended need not show that
        // it ever moved.
        furthest = std::max(furthest, source->Time());
    }
    EXPECT_FALSE(source->IsPlaying()) << "the callback never finished the clip";
    EXPECT_GT(furthest, 0.0f) << "the position came back from the callback thread";
    EXPECT_EQ(audio.PlayingVoices(), 0);
}

TEST(SdlOutput, StopsAndRestartsSafelyWhileTheCallbackRuns) {
    DriverChoice driver("dummy");
    SceneHost host;
    AudioSystem audio(AudioSystem::Output::Device);
    ASSERT_TRUE(audio.HasRealDevice());
    auto clip = AudioTest::Constant(0.2f, 0.5);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 32; ++i) {
        sources.push_back(SceneObject::Create("speaker")->AddComponent<AudioSource>());
        sources.back()->SetClip(clip);
    }
    // Far more commands than the ring holds, so the hand-over under the device lock runs too.
    for (int round = 0; round < 400; ++round) {
        // Over 400 rounds the 32 sources make 25600 Play and SetVolume calls, and 134 of the
        // rounds add a Stop right behind them, so starts and stops of one source follow closely on
        // each other.
        for (AudioSource* s : sources) {
            s->Play();
            s->SetVolume(static_cast<float>(round % 10) / 10);
            if (round % 3 == 0) {
                s->Stop();
            }
        }
        host.Frame(0.001);
    }
    for (AudioSource* s : sources) {
        s->Stop();
    }
    // Commands may still be waiting at this point, so they are flushed and a frame is run before
    // the voices are counted.
    audio.Device().Flush();
    host.Frame(0.001);
    EXPECT_EQ(audio.PlayingVoices(), 0);
}

TEST(SdlOutput, AnUnavailableDriverFallsBackToTheNullOutputWithOneWarning) {
    DriverChoice driver("no-such-driver");
    SceneHost host;
    LogCapture log;
    AudioSystem audio(AudioSystem::Output::Device);
    EXPECT_FALSE(audio.HasRealDevice());
    // Must end the test on failure, because front() on an empty list below would be undefined.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.Messages(LogLevel::Warning).front().find("Sound is off"), std::string::npos);

    auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(AudioTest::Constant(0.5f, 0.5));
    source->Play();
    // 29 frames are 0.483 s, just short of the 0.5 s clip, and the next one reaches its end.
    // Nothing sleeps here, so the clip can only be advancing with the frames and not with the
    // clock.
    for (int i = 0; i < 29; ++i) {
        host.Frame(1.0 / 60);
    }
    EXPECT_TRUE(source->IsPlaying());
    host.Frame(1.0 / 60);
    EXPECT_FALSE(source->IsPlaying()) << "the fallback keeps game time like the null output";
}

TEST(SdlOutput, OpeningDirectlyReportsWhyItFailed) {
    DriverChoice driver("no-such-driver");
    try {
        // Opened without an AudioSystem around it, the device reports failure by throwing; through
        // the system, as in the test before, the same driver name ends in a warning.
        SdlAudioDevice device(16);
        FAIL() << "an unknown driver must not open";
    } catch (const std::runtime_error& ex) {
        EXPECT_NE(std::string(ex.what()).find("audio"), std::string::npos) << ex.what();
    }
}

} // namespace
