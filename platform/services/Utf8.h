#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Checks text before it goes into a file format that only holds UTF-8.
class Utf8 {
public:
    // True for well-formed UTF-8: no stray continuation bytes, no truncated or overlong
    // sequences, no surrogates, nothing above U+10FFFF.
    static bool IsValid(std::string_view text);
    // The text with every byte that is not part of a well-formed sequence shown as '?',
    // for naming bad input in a log message without passing the bad bytes on.
    static std::string Printable(std::string_view text);

private:
    // Length of the well-formed sequence starting at `at`, or 0 when there is none.
    static size_t SequenceLength(std::string_view text, size_t at);
};

} // namespace Platform
