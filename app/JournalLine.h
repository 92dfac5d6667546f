#pragma once

#include "platform/core/Event.h"

#include <nlohmann/json.hpp>
#include <string>

// Every line the game's journal writes goes to the event file when one is open and to
// whoever listens (the run report), so the file and the report tell the same story.
class JournalLine {
public:
    static void Write(const std::string& type, const nlohmann::json& fields = nlohmann::json::object());
    static Platform::Event<const std::string&, const nlohmann::json&>& OnWritten();
};
