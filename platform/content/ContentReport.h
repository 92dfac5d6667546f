#pragma once

#include <string>
#include <vector>

namespace Platform {

// One problem found in a content file: which file, where in it (a JSON pointer such
// as "/children/0/components/1/_health") and why.
struct ContentError {
    std::string file;
    std::string jsonPath;
    std::string reason;
    std::string Text() const;
};

// Collects the problems of one load and writes each to the log as an error, so bad
// content is reported loudly while the rest of the file still loads. Values that
// were taken but changed (a count cut to its limit) are warnings.
class ContentReport {
public:
    explicit ContentReport(std::string file) : _file(std::move(file)) {}
    void Error(const std::string& jsonPath, const std::string& reason);
    void Warning(const std::string& jsonPath, const std::string& reason);
    const std::vector<ContentError>& Errors() const { return _errors; }
    const std::vector<ContentError>& Warnings() const { return _warnings; }
    bool Ok() const { return _errors.empty(); }
    const std::string& File() const { return _file; }

private:
    std::string _file;
    std::vector<ContentError> _errors;
    std::vector<ContentError> _warnings;
};

} // namespace Platform
