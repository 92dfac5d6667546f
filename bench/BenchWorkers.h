#pragma once

// --workers N for a benchmark program: the threads the per-enemy loops share, as the
// game's own option of that name. A program that makes an Engine hands the count to it;
// one that does not has the job system made here.
#include "platform/jobs/JobSystem.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace BenchWorkers {

// The count asked for, unset when not given.
inline std::optional<int>& Asked() {
    static std::optional<int> asked;
    return asked;
}

// Takes --workers N (or --workers=N) out of the arguments before the library reads them.
inline bool Take(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        if (std::strcmp(argv[i], "--workers") == 0 && i + 1 < argc) {
            value = argv[++i];
        } else if (std::strncmp(argv[i], "--workers=", 10) == 0) {
            value = argv[i] + 10;
        } else {
            argv[kept++] = argv[i];
            continue;
        }
        char* end = nullptr;
        long n = std::strtol(value, &end, 10);
        if (*value == 0 || *end != 0 || n < 0 || n > Platform::JobSystem::MaxWorkers) {
            return false;
        }
        Asked() = static_cast<int>(n);
    }
    argc = kept;
    return true;
}

// The whole main of such a program. With `makeSystem` and a count given, the loops run
// on a job system of that many threads; without a count, on the calling thread.
inline int Main(int argc, char** argv, bool makeSystem) {
    if (!Take(argc, argv)) {
        std::fprintf(stderr, "--workers needs a whole number of threads from 0 to %d\n",
                     Platform::JobSystem::MaxWorkers);
        return 1;
    }
    std::optional<Platform::JobSystem> jobs;
    if (makeSystem && Asked()) {
        jobs.emplace(*Asked());
        Platform::JobSystem::SetCurrent(&*jobs);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchWorkers
