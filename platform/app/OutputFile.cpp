#include "platform/app/OutputFile.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>

namespace Platform {

OutputFile::OutputFile(std::string what) : _what(std::move(what)) {}

OutputFile::~OutputFile() {
    // Quietly: the owner learns of failures from Close, and a file kept until the
    // process exits may outlive the log.
    if (_stream.is_open()) {
        _stream.close();
    }
}

bool OutputFile::Open(const std::string& path) {
    Close();
    _path = path;
    _failed = false;
    errno = 0;
    _stream.open(path, std::ios::out | std::ios::trunc);
    if (!_stream) {
        std::string reason = errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
        Log::Error("The " + _what + " file " + path + " could not be opened for writing" + reason + ".");
        return false;
    }
    return true;
}

void OutputFile::Write(std::string_view text, bool flush) {
    if (!_stream.is_open() || _failed) {
        return;
    }
    errno = 0;
    _stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (flush) {
        _stream.flush();
    }
    if (!_stream) {
        Fail();
    }
}

bool OutputFile::Close() {
    if (!_stream.is_open()) {
        return true;
    }
    if (!_failed) {
        // The stream keeps what it buffered until here: a full device shows only now.
        errno = 0;
        _stream.flush();
        if (!_stream) {
            Fail();
        }
    }
    errno = 0;
    _stream.close();
    if (!_stream && !_failed) {
        Fail();
    }
    bool written = !_failed;
    _failed = false;
    return written;
}

void OutputFile::Fail() {
    _failed = true;
    std::string reason = errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
    Log::Error("The " + _what + " file " + _path + " could not be written" + reason + ".");
}

} // namespace Platform
