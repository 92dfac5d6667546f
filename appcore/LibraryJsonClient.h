#pragma once

#include "appcore/JsonClient.h"

namespace AppCore {

// JSON through nlohmann-json's own conversions (to_json/from_json and the standard
// containers), with the library's default settings.
class LibraryJsonClient final : public JsonClient {
public:
    std::string SerializeSubject(const JsonSubject& subject) override;
    void DeserializeSubject(const std::string& json, const JsonSubject& subject) override;
};

} // namespace AppCore
