// The boot: the real program, started as a player starts it, until the first frame in
// which the level waits for the player (the start page is up). Headless, and in a window
// where a display is available (under xvfb-run). The time is the program's own
// measurement from its start; the wall time to its exit is a counter beside it.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

struct Boot {
    bool ok = false;
    double playableSeconds = 0;
    double wallSeconds = 0;
    std::string output;
};

Boot RunOnce(const std::string& flags) {
    Boot boot;
    std::string command =
        std::string("'") + PATCHWORK_PROGRAM + "' --until-playable " + flags + " 2>/dev/null";
    auto started = std::chrono::steady_clock::now();
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) {
        return boot;
    }
    std::array<char, 512> line{};
    while (std::fgets(line.data(), line.size(), out) != nullptr) {
        boot.output += line.data();
    }
    int status = pclose(out);
    boot.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string mark = "first playable frame ";
    size_t at = boot.output.find(mark);
    boot.ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && at != std::string::npos;
    if (boot.ok) {
        boot.playableSeconds = std::strtod(boot.output.c_str() + at + mark.size(), nullptr);
    }
    return boot;
}

void Measure(benchmark::State& state, const std::string& flags) {
    double wall = 0;
    for (auto _ : state) {
        Boot boot = RunOnce(flags);
        if (!boot.ok) {
            state.SkipWithError(("the program did not reach a playable frame: " + boot.output).c_str());
            return;
        }
        state.SetIterationTime(boot.playableSeconds);
        wall += boot.wallSeconds;
    }
    state.counters["wallToExit_s"] = benchmark::Counter(wall, benchmark::Counter::kAvgIterations);
}

void BM_BootHeadless(benchmark::State& state) {
    Measure(state, "--headless");
}

void BM_BootWindow(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under xvfb-run for the windowed boot");
        for (auto _ : state) {
        }
        return;
    }
    Measure(state, "");
}

} // namespace

#ifdef NDEBUG
constexpr int Boots = 5;
#else
constexpr int Boots = 1; // the sanitized test build only shows that it runs
#endif
BENCHMARK(BM_BootHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Boots);
BENCHMARK(BM_BootWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Boots);

BENCHMARK_MAIN();
