/*
 * Stores each problem under the report's file name and logs it at once, for example "a.json:
 * /objects/0: reason". An empty JSON path means the document itself and prints as "/".
 */
#include "platform/content/ContentReport.h"

#include "platform/core/Log.h"

namespace Platform {

std::string ContentError::Text() const {
    return file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + reason;
}

void ContentReport::Error(const std::string& jsonPath, const std::string& reason) {
    _errors.push_back({_file, jsonPath, reason});
    Log::Error(_errors.back().Text());
}

void ContentReport::Warning(const std::string& jsonPath, const std::string& reason) {
    _warnings.push_back({_file, jsonPath, reason});
    Log::Warning(_warnings.back().Text());
}

} // namespace Platform
