#pragma once

#include "platform/app/LaunchOptions.h"

#include <string>
#include <vector>

namespace Platform {

// Reads the program's flags. Any flag it does not know, or a value it cannot use,
// makes the whole command line invalid with a message that says which and why.
class CommandLine {
public:
    struct Result {
        LaunchOptions options;
        std::string error; // empty when the command line is valid
        bool Ok() const { return error.empty(); }
    };

    static Result Parse(const std::vector<std::string>& args);
    static Result Parse(int argc, char** argv);
    static std::string Usage(const std::string& program);
    // Exit code for an invalid command line.
    static constexpr int UsageError = 2;
    // Most frames a run may be asked for, about nineteen days at 60 per second.
    static constexpr long long MaxFrames = 100000000;
    static constexpr long long MaxHorde = 100000;
};

} // namespace Platform
