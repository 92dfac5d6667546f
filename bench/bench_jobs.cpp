// What handing a loop to the job system costs on top of the loop itself, and so how much
// work a loop needs before sharing it pays. Run with --workers N.
#include "BenchWorkers.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using Platform::JobSystem;

// Loops with next to no work in them, handed out back to back, as the phases of one
// crowd update follow each other: the threads are still awake for the next one.
void BM_JobHandOffAwake(benchmark::State& state) {
    auto count = static_cast<size_t>(state.range(0));
    std::vector<uint32_t> items(count, 1);
    for (auto _ : state) {
        JobSystem::Run(count, 1, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                items[i] += 1;
            }
        });
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_JobHandOffAwake)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// The same loop after a pause long enough for the threads to go to sleep, as the first
// loop of a frame finds them: only the hand-off is timed.
void BM_JobHandOffAsleep(benchmark::State& state) {
    auto count = static_cast<size_t>(state.range(0));
    std::vector<uint32_t> items(count, 1);
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        auto start = std::chrono::steady_clock::now();
        JobSystem::Run(count, 1, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                items[i] += 1;
            }
        });
        benchmark::ClobberMemory();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(BM_JobHandOffAsleep)
    ->Arg(4)
    ->Arg(16)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return BenchWorkers::Main(argc, argv, true);
}
