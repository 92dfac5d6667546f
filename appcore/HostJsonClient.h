#pragma once

#include "appcore/JsonClient.h"

namespace AppCore {

// JSON through the platform's reflection: any record with a Reflect function, in the
// same shape content files use. Unknown fields are refused rather than dropped.
class HostJsonClient final : public JsonClient {
public:
    std::string SerializeSubject(const JsonSubject& subject) override;
    void DeserializeSubject(const std::string& json, const JsonSubject& subject) override;
};

} // namespace AppCore
