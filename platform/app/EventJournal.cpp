/*
 * Writes game events as JSON lines through one process-wide OutputFile that the methods here all
 * reach by way of File().
 */
#include "platform/app/EventJournal.h"

#include "platform/app/OutputFile.h"
#include "platform/core/Time.h"

namespace Platform {

namespace {
// Made on first use and kept until the process exits.
OutputFile& File() {
    static OutputFile file("event");
    return file;
}
} // namespace

bool EventJournal::Open(const std::string& file) {
    return File().Open(file);
}

bool EventJournal::Close() {
    return File().Close();
}

bool EventJournal::IsOpen() {
    return File().IsOpen();
}

void EventJournal::Write(const std::string& type, nlohmann::json fields) {
    if (!File().IsOpen()) {
        return;
    }
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = Time::FrameCount();
    line["time"] = Time::TimeSinceStart();
    line["unscaledTime"] = Time::UnscaledTime();
    line["event"] = type;
    if (fields.is_object()) {
        // Merged after the stamps, so a caller's field called "frame" or "event" replaces the
        // stamp of that name.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            line[it.key()] = it.value();
        }
    }
    // Flushed per line: a run that crashes still leaves everything before the crash.
    File().Write(line.dump() + '\n', true);
}

} // namespace Platform
