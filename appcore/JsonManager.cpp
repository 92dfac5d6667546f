/*
 * Forwards each conversion to the client picked from the settings in Setup. Setup merely logs a
 * missing client; callers meet it as a JsonError from RequireClient when they convert something.
 */
#include "appcore/JsonManager.h"

#include "appcore/AppCoreSettings.h"
#include "appcore/JsonError.h"

namespace AppCore {

void JsonManager::Setup() {
    const JsonSettings& settings = AppCoreSettings::Instance()->json;
    // A disabled section leaves the client null even when one is configured.
    if (settings.enabled && settings.client) {
        _client = settings.client;
    }
    if (!_client) {
        Platform::Log::Error("JSON client wasn't assigned!");
    }
}

JsonClient& JsonManager::RequireClient() const {
    if (!_client) {
        throw JsonError("JSON client wasn't assigned!");
    }
    return *_client;
}

std::string JsonManager::SerializeSubject(const JsonSubject& subject) {
    return RequireClient().SerializeSubject(subject);
}

void JsonManager::DeserializeSubject(const std::string& json, const JsonSubject& subject) {
    RequireClient().DeserializeSubject(json, subject);
}

} // namespace AppCore
