/*
 * Selects the JSON back end; with enabled false, JsonManager ignores the client as if none were
 * named.
 */
#pragma once

#include "appcore/JsonClient.h"
#include "platform/reflect/Fields.h"

#include <memory>

namespace AppCore {

struct JsonSettings {
    bool enabled = true;
    std::shared_ptr<JsonClient> client;

    void Reflect(Platform::Fields& f) {
        f("enabled", enabled);
        f("client", client);
    }
};

} // namespace AppCore
