#include "platform/app/EventJournal.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Platform {

namespace {
std::ofstream& Stream() {
    static std::ofstream stream;
    return stream;
}
} // namespace

bool EventJournal::Open(const std::string& file) {
    Close();
    Stream().open(file, std::ios::out | std::ios::trunc);
    if (!Stream()) {
        Log::Error("The event file " + file + " could not be opened for writing.");
        return false;
    }
    return true;
}

void EventJournal::Close() {
    if (Stream().is_open()) {
        Stream().close();
    }
}

bool EventJournal::IsOpen() {
    return Stream().is_open();
}

void EventJournal::Write(const std::string& type, nlohmann::json fields) {
    if (!Stream().is_open()) {
        return;
    }
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = Time::FrameCount();
    line["time"] = Time::TimeSinceStart();
    line["unscaledTime"] = Time::UnscaledTime();
    line["event"] = type;
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            line[it.key()] = it.value();
        }
    }
    // Flushed per line: a run that crashes still leaves everything before the crash.
    Stream() << line.dump() << '\n' << std::flush;
}

} // namespace Platform
