/*
 * Sends each journal line to the event file, then to subscribers.
 */
#include "JournalLine.h"

#include "platform/app/EventJournal.h"

void JournalLine::Write(const std::string& type, const nlohmann::json& fields) {
    Platform::EventJournal::Write(type, fields);
    OnWritten().Raise(type, fields);
}

Platform::Event<const std::string&, const nlohmann::json&>& JournalLine::OnWritten() {
    // Built on first use, so initialisation order cannot matter.
    static Platform::Event<const std::string&, const nlohmann::json&> event;
    return event;
}
