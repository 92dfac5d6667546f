/*
 * Listens to the log for as long as the object lives, counting errors and warnings, and joins
 * those counts with the clock's figures into a printed line and a JSON report.
 */
#include "platform/app/RunStats.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <cstdio>

namespace Platform {

RunStats::RunStats() {
    _sink = Log::AddSink([this](LogLevel level, std::string_view) {
        if (level == LogLevel::Error) {
            ++_errors;
        } else if (level == LogLevel::Warning) {
            ++_warnings;
        }
    });
}

// The sink holds this object's address, so it must be gone before the counters are.
RunStats::~RunStats() {
    Log::RemoveSink(_sink);
}

std::string RunStats::SummaryLine(const std::string& scene, uint64_t seed, double realSeconds) const {
    char line[256];
    // snprintf cuts the line at 255 characters, so a very long scene name costs the figures at its
    // end.
    std::snprintf(
        line, sizeof line,
        "patchwork: scene '%s', %ld frames, %.2f s game time, %.2f s real, seed %llu, %d errors, %d warnings",
        scene.c_str(), Time::FrameCount(), Time::TimeSinceStart(), realSeconds,
        static_cast<unsigned long long>(seed), _errors, _warnings);
    return line;
}

nlohmann::json RunStats::Report(const std::string& scene, uint64_t seed, double realSeconds) const {
    return {{"scene", scene},
            {"frames", Time::FrameCount()},
            {"gameTime", Time::TimeSinceStart()},
            {"unscaledTime", Time::UnscaledTime()},
            {"realSeconds", realSeconds},
            {"seed", seed},
            {"errors", _errors},
            {"warnings", _warnings}};
}

} // namespace Platform
