#pragma once

#include "appcore/AppService.h"
#include "appcore/IJsonManager.h"
#include <string_view>

namespace AppCore {

// The JSON service: a front over the client the settings name. Without a client
// Serialize and Deserialize throw JsonError instead of pretending to succeed.
class JsonManager final : public AppService<JsonManager, IJsonManager>, public IJsonManager {
public:
    static constexpr std::string_view ContentName = "JsonManager";
    static constexpr const char* ServiceName = "JsonManager";
    static constexpr bool DeactivateDuplicate = true;

    std::shared_ptr<JsonClient> Client() const override { return _client; }
    std::string SerializeSubject(const JsonSubject& subject) override;
    void DeserializeSubject(const std::string& json, const JsonSubject& subject) override;

protected:
    void Setup() override;

private:
    JsonClient& RequireClient() const;

    std::shared_ptr<JsonClient> _client;
};

} // namespace AppCore
