/*
 * Sends each message to stderr if the console settings let it through, then to the registered
 * sinks whatever those settings are. Settings and sinks sit in one process-wide state. LogCapture
 * builds on this by registering a sink for its own lifetime and, if asked, muting the console
 * meanwhile.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace Platform {

namespace {
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Information;
    // A count, not a flag: with two silencing captures alive it is 2, and the console returns once
    // both are gone.
    int consoleMuted = 0;
    bool consoleDisabled = false;
};

// Built on first use, so code that logs during static initialization finds it ready.
LogState& State() {
    static LogState state;
    return state;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Information:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Information, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    if (!state.consoleDisabled && state.consoleMuted == 0 && level >= state.consoleLevel) {
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    // A sink may add or remove sinks; iterate over a copy.
    auto sinks = state.sinks;
    // A sink added by another sink first hears the next message; one removed meanwhile still gets
    // this one.
    for (auto& [id, sink] : sinks) {
        sink(level, message);
    }
}

int Log::AddSink(Sink sink) {
    auto& state = State();
    int id = state.nextId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](auto& s) { return s.first == id; }),
                sinks.end());
}

void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    State().consoleDisabled = !enabled;
}

LogCapture::LogCapture(bool silenceConsole) : _silenced(silenceConsole) {
    // The sink keeps a pointer to this capture, so the destructor has to remove it and a copy
    // would not be registered.
    _sinkId = Log::AddSink([this](LogLevel level, std::string_view message) {
        _entries.push_back({level, std::string(message)});
    });
    if (_silenced) {
        State().consoleMuted++;
    }
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sinkId);
    if (_silenced) {
        State().consoleMuted--;
    }
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& e : _entries) {
        if (e.level == level) {
            out.push_back(e.message);
        }
    }
    return out;
}

// Matches the exact level and the whole text; part of a message does not count.
bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

} // namespace Platform
