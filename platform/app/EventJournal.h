#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Platform {

// The run's game events as JSON lines, each stamped with the frame and game time,
// so a headless run can be checked from outside. Writing is a no-op when no file
// was opened.
class EventJournal {
public:
    static bool Open(const std::string& file);
    // False when any line could not be written; the error was logged when it happened.
    static bool Close();
    static bool IsOpen();
    // {"frame": N, "time": T, "unscaledTime": U, "event": type, ...fields}
    static void Write(const std::string& type, nlohmann::json fields = nlohmann::json::object());
};

} // namespace Platform
