#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace Platform {

// A file the run writes for someone outside to read. A full disk or a vanished
// folder must never pass for a written file: the first failure is logged with the
// file's name and the reason, and Close tells whether everything reached the file.
class OutputFile {
public:
    // `what` names the file in messages: "report", "event".
    explicit OutputFile(std::string what);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or empties the file, so a failed run never leaves an older run's file behind.
    bool Open(const std::string& path);
    bool IsOpen() const { return _stream.is_open(); }
    // Nothing is written once a write has failed: the file is already incomplete.
    void Write(std::string_view text, bool flush = false);
    // Flushes and closes; false when any write, the flush or the close failed.
    // Closing a file that was never opened succeeds.
    bool Close();

private:
    void Fail();

    std::string _what;
    std::string _path;
    std::ofstream _stream;
    bool _failed = false;
};

} // namespace Platform
