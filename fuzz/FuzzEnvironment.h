#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Fuzz {

// What every harness sets up once: a quiet log (content errors are the expected answer
// to most inputs, and printing them would drown the fuzzer's own output), every type
// the game registers, the content folders the game reads, and a scratch folder of this
// process's own for the files a loader has to read from disk.
class FuzzEnvironment {
public:
    static void Prepare();
    static const std::filesystem::path& Scratch();
    // Writes the input as `relative` under the scratch folder and returns the file, or
    // an empty path when the machine cannot (a full disk).
    static std::filesystem::path WriteInput(const std::string& relative, const uint8_t* data, size_t size);
};

} // namespace Fuzz
