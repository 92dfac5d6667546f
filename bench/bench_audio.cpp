// Mixing cost of the audio callback: one 1,024-frame stereo buffer.

#include "platform/audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

using namespace Platform;

namespace {

// Clips made in code keep floats; clips read from 16-bit files keep 16-bit values.
template <class Sample> Sample Quantised(float x) {
    if constexpr (std::is_same_v<Sample, float>) {
        return x;
    } else {
        // At the 0.2 peak used here, 0.2 * 32767 = 6553.4, which lrint rounds to 6553. Input has
        // to stay within -1 to 1, or the value no longer fits in 16 bits.
        return static_cast<int16_t>(std::lrint(x * 32767.0f));
    }
}

// The command gets only a pointer into the clip, in the field that matches its sample type, so the
// vector has to outlive that pointer and must not be resized meanwhile.
template <class Sample> void SetSamples(VoiceCommand& c, const std::vector<Sample>& clip) {
    if constexpr (std::is_same_v<Sample, float>) {
        c.samples = clip.data();
    } else {
        c.pcm16 = clip.data();
    }
}

template <class Sample> void BM_Mix(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    constexpr int Frames = 1024;
    AudioMixer mixer(48000, voices);
    // Game-like clips: a few seconds at CD rate, mono effects and stereo music, every voice pitched.
    std::vector<Sample> mono(44100 * 3);
    std::vector<Sample> stereo(44100 * 3 * 2);
    for (size_t i = 0; i < mono.size(); ++i) {
        mono[i] = Quantised<Sample>(0.2f * std::sin(static_cast<float>(i) * 0.05f));
    }
    for (size_t i = 0; i < stereo.size(); ++i) {
        stereo[i] = Quantised<Sample>(0.1f * std::sin(static_cast<float>(i) * 0.031f));
    }
    for (int v = 0; v < voices; ++v) {
        // Voices 0, 8, 16 and so on are stereo: with 64 voices, 8 stereo and 56 mono.
        const bool isStereo = v % 8 == 0;
        const std::vector<Sample>& clip = isStereo ? stereo : mono;
        VoiceCommand c;
        c.kind = VoiceCommand::Kind::Start;
        c.slot = v;
        c.voiceId = static_cast<uint64_t>(v) + 1;
        c.sequence = static_cast<uint64_t>(v) + 1;
        // The second value spreads from 0.8 at voice 0 through 1.0 at voice 32 of 64 to just below
        // 1.2, so neighbouring voices differ.
        c.params = {0.5f, 0.8f + 0.4f * static_cast<float>(v) / static_cast<float>(voices), true, false};
        SetSamples(c, clip);
        // A frame holds one value per channel: 264,600 stereo values and 132,300 mono values both
        // give 132,300 frames.
        c.frames = static_cast<uint32_t>(clip.size() / (isStereo ? 2 : 1));
        c.channels = isStereo ? 2 : 1;
        c.sampleRate = 44100;
        mixer.Apply(c);
    }
    std::vector<float> out(Frames * AudioMixer::Channels);
    for (auto _ : state) {
        mixer.Mix(out.data(), Frames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // An item is one frame of one voice, so 64 voices count 65,536 items per buffer.
    state.SetItemsProcessed(state.iterations() * voices * Frames);
}
BENCHMARK(BM_Mix<float>)->Name("BM_Mix")->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix<int16_t>)->Name("BM_Mix16")->Arg(64)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
