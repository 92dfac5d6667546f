/*
 * Turns each progression event into a line of JSON, appends it to a file and then hands the same
 * line to the listeners. The path is settled on first use unless UseFile has set one. Write
 * failures stay inside Append, so listeners are called either way.
 */
#include "platform/services/Analytics.h"

#include "platform/core/Log.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Platform {

namespace {
constexpr const char* AppFolder = "patchwork-hero";
constexpr const char* FileName = "analytics.jsonl";

long long UnixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        break;
    }
    // Also the answer for a value outside the enum.
    return "Fail";
}

Event<const std::string&>& Analytics::OnEvent() {
    // Built on the first call, so listeners can subscribe even during static initialisation.
    static Event<const std::string&> event;
    return event;
}

std::filesystem::path Analytics::DefaultFilePath() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / AppFolder / FileName;
}

std::filesystem::path Analytics::FilePath() {
    // Later changes to the environment have no effect once the path is stored; UseFile with an
    // empty path brings the default back.
    if (_file.empty()) {
        _file = DefaultFilePath();
    }
    return _file;
}

void Analytics::UseFile(const std::filesystem::path& file) {
    _file = file;
    _writeFailureReported = false;
}

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& levelId,
                                 const std::string& subLevelId, int score) {
    nlohmann::json event = {
        {"event", "progression"}, {"status", ProgressionStatusName(status)},
        {"levelId", levelId},     {"subLevelId", subLevelId},
        {"score", score},         {"timeMs", UnixMilliseconds()},
    };
    // dump() without an indent escapes line breaks inside strings, which keeps each event on one
    // line.
    std::string line = event.dump();
    Append(line);
    OnEvent().Raise(line);
}

void Analytics::Append(const std::string& line) {
    std::filesystem::path file = FilePath();
    std::error_code ec;
    // The error code prevents an exception; if the folder is missing, opening the file fails and
    // is handled below.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) {
        out << line << '\n';
        // Flushed before the check, so errors in writing buffered data show in the stream's state.
        out.flush();
    }
    if (!out) {
        if (!_writeFailureReported) {
            _writeFailureReported = true;
            Log::Warning("Analytics events cannot be written to '" + file.string() + "'; they are not kept.");
        }
        return;
    }
    // A success re-arms the warning: fail, fail, success, fail logs two warnings.
    _writeFailureReported = false;
}

} // namespace Platform
