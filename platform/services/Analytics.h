#pragma once

#include "platform/core/Event.h"

#include <filesystem>
#include <string>

namespace Platform {

enum class ProgressionStatus { Start, Complete, Fail };

const char* ProgressionStatusName(ProgressionStatus status);

// Progression events for the analytics service, one JSON object per line appended
// to a file in the user's data folder. A file that cannot be written is reported
// once and the events still reach the listeners, so a run is never stopped by it.
class Analytics {
public:
    static void ProgressionEvent(ProgressionStatus status, const std::string& levelId,
                                 const std::string& subLevelId, int score);

    // Raised with every line, after it was written.
    static Event<const std::string&>& OnEvent();

    // $XDG_DATA_HOME/patchwork-hero/analytics.jsonl, else ~/.local/share/...
    static std::filesystem::path DefaultFilePath();
    static std::filesystem::path FilePath();
    // Points the log at another file (tests, tools).
    static void UseFile(const std::filesystem::path& file);

private:
    static void Append(const std::string& line);

    static inline std::filesystem::path _file;
    static inline bool _writeFailureReported = false;
};

} // namespace Platform
