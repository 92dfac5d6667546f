#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Platform {

// Counts what a run logged and describes the run at its end.
class RunStats {
public:
    RunStats();
    ~RunStats();
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;

    int Errors() const { return _errors; }
    int Warnings() const { return _warnings; }
    std::string SummaryLine(const std::string& scene, uint64_t seed, double realSeconds) const;
    nlohmann::json Report(const std::string& scene, uint64_t seed, double realSeconds) const;

private:
    int _sink;
    int _errors = 0;
    int _warnings = 0;
};

} // namespace Platform
