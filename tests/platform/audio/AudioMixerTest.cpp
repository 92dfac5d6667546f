// The mixer on its own: resampling, loop points and the limiter.

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Every test gets a fresh fixture, so the mixer starts without voices and sequence restarts at 0.
class Mixer : public ::testing::Test {
protected:
    AudioMixer mixer{48000, 8};
    uint64_t sequence = 0;

    // Starts a voice whose id is the slot plus 100, so slot 0 holds voice 100, the id that later
    // HasEnded checks and Update commands must name. The command carries a bare pointer into
    // samples, which is why the tests keep the clip in a local that outlives their Mix calls.
    void Start(int slot, const std::vector<float>& samples, int channels, int rate, VoiceParams params = {}) {
        VoiceCommand c;
        c.kind = VoiceCommand::Kind::Start;
        c.slot = slot;
        c.voiceId = static_cast<uint64_t>(slot) + 100;
        // Incremented before use, so the field keeps the number of the last command sent and can
        // be compared with LastAppliedSequence.
        c.sequence = ++sequence;
        c.params = params;
        c.samples = samples.data();
        // Samples are interleaved, so four floats in two channels make two frames.
        c.frames = static_cast<uint32_t>(samples.size() / static_cast<size_t>(channels));
        c.channels = static_cast<uint8_t>(channels);
        c.sampleRate = rate;
        mixer.Apply(c);
    }
    std::vector<float> Mix(int frames) {
        // Two floats per frame: the left side of frame j is at j * 2, the right at j * 2 + 1.
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        mixer.Mix(out.data(), frames);
        return out;
    }
};

TEST_F(Mixer, PitchInterpolatesBetweenSamples) {
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<float>(i) * 0.01f;
    }
    // At pitch 0.5, output frame j reads clip position j / 2. Frame 3 falls at 1.5, halfway
    // between 0.01 and 0.02, and gives 0.015.
    Start(0, ramp, 1, 48000, {1, 0.5f, false, false});
    auto out = Mix(150);
    for (int j : {0, 1, 2, 3, 51, 149}) {
        EXPECT_NEAR(out[static_cast<size_t>(j) * 2], 0.005f * j, 1e-5) << "frame " << j;
        EXPECT_EQ(out[static_cast<size_t>(j) * 2 + 1], out[static_cast<size_t>(j) * 2])
            << "mono goes to both sides";
    }
}

TEST_F(Mixer, ALowerClipRateIsStretchedToTheOutput) {
    std::vector<float> clip = {0.0f, 0.4f, 0.8f};
    // A 24000 Hz clip advances half a frame per output frame. Frame 5 reads position 2.5, halfway
    // between 0.8 and the silence after the clip, hence 0.4.
    Start(0, clip, 1, 24000);
    auto out = Mix(8);
    const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.4f, 0.0f, 0.0f};
    for (int j = 0; j < 8; ++j) {
        EXPECT_NEAR(out[static_cast<size_t>(j) * 2], expected[j], 1e-6) << "frame " << j;
    }
    EXPECT_TRUE(mixer.HasEnded(0, 100)) << "the last frame fades into silence, then the voice ends";
}

TEST_F(Mixer, StereoKeepsItsSidesAndLoopsBlendAcrossTheLoopPoint) {
    std::vector<float> clip = {0.1f, -0.1f, 0.3f, -0.3f};
    // Two stereo frames at half speed: output frame 3 reads position 1.5, which blends the last
    // frame (0.3) with the first (0.1) into 0.2, and frame 4 is back at the start.
    Start(0, clip, 2, 24000, {1, 1, true, false});
    auto out = Mix(8);
    const float left[] = {0.1f, 0.2f, 0.3f, 0.2f, 0.1f, 0.2f, 0.3f, 0.2f};
    for (int j = 0; j < 8; ++j) {
        EXPECT_NEAR(out[static_cast<size_t>(j) * 2], left[j], 1e-6) << "frame " << j;
        EXPECT_NEAR(out[static_cast<size_t>(j) * 2 + 1], -left[j], 1e-6) << "frame " << j;
    }
    EXPECT_FALSE(mixer.HasEnded(0, 100));
}

TEST_F(Mixer, GainChangesRampOverABufferInsteadOfClicking) {
    // One second of ones outlasts both 64-frame mixes, so each output sample equals the gain
    // itself.
    std::vector<float> ones(48000, 1.0f);
    Start(0, ones, 1, 48000, {0.5f, 1, false, false});
    Mix(64);
    VoiceCommand update;
    update.kind = VoiceCommand::Kind::Update;
    update.slot = 0;
    update.voiceId = 100;
    update.params = {0.1f, 1, false, false};
    update.sequence = ++sequence;
    mixer.Apply(update);
    auto out = Mix(64);
    // Going from 0.5 to 0.1 over 64 frames takes steps of 0.00625, so the first and the last frame
    // lie within 0.01 of the two gains.
    EXPECT_NEAR(out[0], 0.5f, 0.01f);
    EXPECT_NEAR(out[126], 0.1f, 0.01f);
    for (size_t j = 1; j < 64; ++j) {
        EXPECT_LE(out[j * 2], out[(j - 1) * 2] + 1e-6f);
    }
    EXPECT_EQ(mixer.LastAppliedSequence(), sequence);
}

// Clips read from 16-bit files keep their 16-bit values; played, they must sound exactly like
// the same file converted to float: the same scale, the same sides, the same loop seam.
struct Pcm16Case {
    const char* name;
    int channels;
    float pitch;
    bool loop;
};

class Pcm16Mix : public ::testing::TestWithParam<Pcm16Case> {};

TEST_P(Pcm16Mix, SoundsExactlyLikeItsFloatConversion) {
    const Pcm16Case& c = GetParam();
    std::vector<int16_t> pcm;
    for (int i = 0; i < 64 * c.channels; ++i) {
        // Spreads the values over the 16-bit range, starting at its minimum: i = 0 gives -32768, i
        // = 9 gives 5735 - 32768 = -27033.
        pcm.push_back(static_cast<int16_t>((i * 7919) % 65536 - 32768));
    }
    std::vector<float> floats;
    for (int16_t s : pcm) {
        floats.push_back(AudioSamples::FromPcm16(s));
    }
    // Each pass uses its own mixer and sets just one of the two sample pointers, so the sample
    // format is the only difference between them.
    auto play = [&](bool asPcm16) {
        AudioMixer mixer{48000, 2};
        VoiceCommand v;
        v.kind = VoiceCommand::Kind::Start;
        v.slot = 0;
        v.voiceId = 1;
        v.sequence = 1;
        v.params = {0.25f, c.pitch, c.loop, false};
        if (asPcm16) {
            v.pcm16 = pcm.data();
        } else {
            v.samples = floats.data();
        }
        v.frames = static_cast<uint32_t>(pcm.size() / static_cast<size_t>(c.channels));
        v.channels = static_cast<uint8_t>(c.channels);
        v.sampleRate = 44100;
        mixer.Apply(v);
        // 300 output frames at 44100 / 48000 cover about 275 clip frames at pitch 1, so the
        // 64-frame clip runs out or wraps within the buffer in every case.
        std::vector<float> out(300 * 2);
        mixer.Mix(out.data(), 300);
        return out;
    };
    std::vector<float> fromFloats = play(false);
    EXPECT_EQ(play(true), fromFloats);
    EXPECT_NE(fromFloats, std::vector<float>(fromFloats.size(), 0.0f)) << "the case plays something";
}

INSTANTIATE_TEST_SUITE_P(Clips, Pcm16Mix,
                         ::testing::Values(Pcm16Case{"Mono", 1, 1, false},
                                           Pcm16Case{"StereoPitched", 2, 1.3f, false},
                                           Pcm16Case{"MonoLooped", 1, 0.7f, true},
                                           Pcm16Case{"StereoLooped", 2, 2.1f, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Limiter, PassesQuietSignalsAndBendsLoudOnesBelowFullScale) {
    for (float x : {0.0f, 0.3f, -0.6f, AudioMixer::LimiterKnee}) {
        EXPECT_EQ(AudioMixer::Limit(x), x);
    }
    float previous = AudioMixer::LimiterKnee;
    // Rounding can flatten the curve close to 1, so equal neighbours are accepted but a drop is
    // not.
    for (float x = 0.95f; x < 20; x += 0.05f) {
        float y = AudioMixer::Limit(x);
        EXPECT_GE(y, previous) << "the curve keeps rising at " << x;
        EXPECT_LE(y, 1.0f);
        EXPECT_EQ(AudioMixer::Limit(-x), -y);
        previous = y;
    }
}

} // namespace
