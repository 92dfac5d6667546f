// Clips from WAV files (the baked sounds and broken files) and from code.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTypes.h"
#include "platform/content/AssetLibrary.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder as the first asset root, with the generated sounds as
// the second. The library's roots and cache are shared by the whole process, so both are emptied
// before and after; otherwise a clip cached by one test could answer another's load of the same
// path.
class ClipFiles : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        AudioTypes::Register();
        // A parameterised test's name contains a slash, as in Test/case, so this can be a nested
        // path; create_directories makes the levels in between.
        folder =
            fs::temp_directory_path() /
            ("clip-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder / "audio");
        AssetLibrary::ClearRoots();
        AssetLibrary::ClearCache();
        AssetLibrary::AddRoot(folder);
        AssetLibrary::AddRoot(PATCHWORK_GENERATED_ASSETS_DIR);
    }
    void TearDown() override {
        AssetLibrary::ClearRoots();
        AssetLibrary::ClearCache();
        fs::remove_all(folder);
    }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        // Binary mode keeps bytes that look like line ends unchanged. The stream closes when the
        // method returns, so the file is complete before a test loads it.
        std::ofstream f(folder / "audio" / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

// A PCM WAV file's bytes; `dataBytesDeclared` may lie about the data size.
std::vector<uint8_t> Wav(int channels, int bits, int rate, const std::vector<uint8_t>& data,
                         int64_t dataBytesDeclared = -1) {
    std::vector<uint8_t> out;
    // WAV numbers are stored with the low byte first, whatever the machine's own order. A rate of
    // 44100 is 0xAC44 and is written as 44 AC 00 00.
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    // Copies exactly four characters, leaving out the terminating zero, which would shift each
    // field after it.
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    // A negative argument means the true size of the data.
    uint32_t declared =
        dataBytesDeclared < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(dataBytesDeclared);
    tag("RIFF");
    // The RIFF size counts what follows it: 4 bytes for WAVE, 8 + 16 for the format chunk and 8
    // for the head of the data chunk make 36, plus the samples.
    u32(36 + declared);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is plain PCM.
    u16(1);
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame below: 16-bit mono at 44100 gives 88200 and 2.
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint32_t>(channels * bits / 8));
    u16(static_cast<uint32_t>(bits));
    tag("data");
    u32(declared);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

struct BakedCase {
    const char* file;
    int channels;
    double minSeconds, maxSeconds;
};

class BakedSounds : public ClipFiles, public ::testing::WithParamInterface<BakedCase> {};

TEST_P(BakedSounds, LoadThroughTheLibraryWithTheirLength) {
    const BakedCase& c = GetParam();
    auto clip = AssetLibrary::Load<AudioClip>(std::string("audio/") + c.file + ".wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), c.file);
    EXPECT_EQ(clip->AssetPath(), std::string("audio/") + c.file + ".wav");
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_GE(clip->Length(), c.minSeconds);
    EXPECT_LE(clip->Length(), c.maxSeconds);
    float peak = 0;
    // Samples of all channels lie in one list, so the peak is taken over both sides of a stereo
    // clip.
    for (float s : clip->Samples()) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.5f) << "a sound the player can hear";
    EXPECT_LE(peak, 1.0f);
    // Compares the clip pointers, so a second clip with equal samples would not pass.
    EXPECT_EQ(AssetLibrary::Load<AudioClip>(std::string("audio/") + c.file + ".wav"), clip) << "loaded once";
}

INSTANTIATE_TEST_SUITE_P(Game, BakedSounds,
                         ::testing::Values(BakedCase{"click", 1, 0.02, 0.2}, BakedCase{"lose", 1, 1.0, 3.0},
                                           BakedCase{"heal", 1, 0.4, 2.0},
                                           BakedCase{"experience", 1, 0.05, 0.3},
                                           BakedCase{"explosion", 1, 0.8, 2.5},
                                           BakedCase{"enemy_hit", 1, 0.05, 0.4},
                                           BakedCase{"panel", 1, 0.2, 1.0}, BakedCase{"throw", 1, 0.1, 0.6},
                                           BakedCase{"beam", 1, 0.8, 3.0}, BakedCase{"music", 2, 30.0, 40.0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.file); });

TEST_F(ClipFiles, TheMusicLoopsWithoutASeam) {
    auto music = AssetLibrary::Load<AudioClip>("audio/music.wav");
    const auto& s = music->Samples();
    const size_t frames = music->Frames();
    // Each channel is walked by itself. Frame i of channel c is at i * 2 + c; stepping through the
    // list one by one would count the difference between left and right as movement of the sound.
    for (int c = 0; c < 2; ++c) {
        double sum = 0, largest = 0;
        for (size_t i = 1; i < frames; ++i) {
            double step = std::fabs(s[i * 2 + c] - s[(i - 1) * 2 + c]);
            sum += step;
            largest = std::max(largest, step);
        }
        // The seam may be up to six times the average step, and never has to be below 0.02. An
        // average of 0.01 allows 0.06, while a quiet 0.002 would allow just 0.012, so there the
        // floor applies.
        double seam = std::fabs(s[c] - s[(frames - 1) * 2 + c]);
        // The jump from the last frame back to the first is an ordinary step of the music.
        EXPECT_LT(seam, std::max(6 * sum / static_cast<double>(frames - 1), 0.02)) << "channel " << c;
    }
}

struct BrokenCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

class BrokenFiles : public ClipFiles, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFiles, FailWithAReasonThatNamesTheFile) {
    // The same name serves every case, which works because SetUp gives each its own folder and an
    // empty cache.
    WriteFile("broken.wav", GetParam().bytes);
    try {
        AssetLibrary::Load<AudioClip>("audio/broken.wav");
        // Reached only when Load returns normally. An exception of another type is not caught
        // below and fails the test as well.
        FAIL() << "a broken file must not load";
    } catch (const std::runtime_error& ex) {
        std::string what = ex.what();
        EXPECT_NE(what.find("broken.wav"), std::string::npos) << what;
        EXPECT_NE(what.find("not a usable sound"), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenFiles,
                         ::testing::Values(BrokenCase{"Empty", {}},
                                           BrokenCase{"Text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'a', 'v'}},
                                           BrokenCase{"HeaderOnly",
                                                      {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
                                           BrokenCase{"NoSamples", Wav(1, 16, 44100, {})},
                                           BrokenCase{"ZeroChannels", Wav(0, 16, 44100, {1, 2, 3, 4})},
                                           BrokenCase{"TruncatedHeader",
                                                      [] {
                                                          auto w = Wav(1, 16, 44100, {1, 2, 3, 4});
                                                          // A full header has 44 bytes. Cutting at 30 ends the
                                                          // file inside the format chunk, halfway through its
                                                          // bytes-per-second field.
                                                          w.resize(30);
                                                          return w;
                                                      }()}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ClipFiles, AMissingFileSaysItWasNotFound) {
    try {
        AssetLibrary::Load<AudioClip>("audio/nowhere.wav");
        FAIL() << "a missing file must not load";
    } catch (const std::runtime_error& ex) {
        // The message must hold the path as it was asked for, folder included, since that is what
        // the content author wrote.
        EXPECT_NE(std::string(ex.what()).find("audio/nowhere.wav"), std::string::npos) << ex.what();
    }
}

TEST_F(ClipFiles, SampleFormatsConvertToFloat) {
    // 16-bit stereo: left +half, right -half.
    WriteFile("stereo16.wav", Wav(2, 16, 22050, {0x00, 0x40, 0x00, 0xC0, 0x00, 0x40, 0x00, 0xC0}));
    // The bytes 00 40 are 0x4000, or 16384, and 16384 / 32768 is 0.5; 00 C0 is -16384 and gives
    // -0.5. Eight bytes at four per stereo frame make two frames.
    auto stereo = AssetLibrary::Load<AudioClip>("audio/stereo16.wav");
    EXPECT_EQ(stereo->Channels(), 2);
    EXPECT_EQ(stereo->SampleRate(), 22050);
    ASSERT_EQ(stereo->Frames(), 2u);
    EXPECT_NEAR(stereo->Samples()[0], 0.5f, 1e-4);
    EXPECT_NEAR(stereo->Samples()[1], -0.5f, 1e-4);

    // 8-bit mono is unsigned around 128.
    WriteFile("mono8.wav", Wav(1, 8, 8000, {128, 255, 0, 192}));
    auto mono = AssetLibrary::Load<AudioClip>("audio/mono8.wav");
    EXPECT_EQ(mono->Channels(), 1);
    ASSERT_EQ(mono->Frames(), 4u);
    EXPECT_NEAR(mono->Samples()[0], 0.0f, 1e-2);
    // The largest 8-bit value falls just short of full scale, (255 - 128) / 128 = 0.992, which is
    // why these checks allow 0.01.
    EXPECT_NEAR(mono->Samples()[1], 1.0f, 1e-2);
    EXPECT_NEAR(mono->Samples()[2], -1.0f, 1e-2);
    EXPECT_NEAR(mono->Samples()[3], 0.5f, 1e-2);
}

TEST_F(ClipFiles, TheSourceTypeIsNamedForContent) {
    // Content refers to types and methods by text, so these strings must keep matching what
    // AudioTypes::Register, run in SetUp, has set up.
    EXPECT_NE(TypeRegistry::Find("AudioSource"), nullptr);
    EXPECT_NE(TypeRegistry::FindMethod("AudioSource", "Play"), nullptr);
    EXPECT_TRUE(AssetLibrary::HasLoader(typeid(AudioClip)));
}

TEST(ClipsFromCode, RejectShapesTheMixerCannotPlay) {
    // Each call is wrong in one respect alone, so nothing else can cause the refusal: a rate of
    // zero, then three channels with a matching sample count, then three samples for two channels,
    // which is one and a half frames.
    EXPECT_THROW(AudioClip::Create("bad rate", 0, 1, {0.0f}), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("three channels", 44100, 3, {0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("half a frame", 44100, 2, {0, 0, 0}), std::invalid_argument);
}

TEST(ClipsFromCode, KeepTheirShapeAndSilenceBadValues) {
    // Infinity becomes silence like NaN and is not cut down to full volume. The exact comparison
    // below also relies on this, since a NaN left in the list would not even equal itself.
    auto clip = AudioClip::Create("made", 8000, 2, {0.5f, NAN, INFINITY, -0.5f});
    EXPECT_EQ(clip->Name(), "made");
    EXPECT_EQ(clip->Frames(), 2u);
    // Length counts frames, not samples: four stereo samples are two frames, or 0.00025 s at 8000
    // per second.
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f / 8000);
    EXPECT_EQ(clip->Samples(), (std::vector<float>{0.5f, 0.0f, 0.0f, -0.5f}));
}

} // namespace
