/*
 * Holds the haptics switch and client; VibroManager needs both, and the client is null unless it
 * is set.
 */
#pragma once

#include "appcore/VibroClient.h"
#include "platform/reflect/Fields.h"

#include <memory>

namespace AppCore {

struct VibroManagerSettings {
    bool enabled = true;
    std::shared_ptr<VibroClient> client;

    void Reflect(Platform::Fields& f) {
        f("enabled", enabled);
        f("client", client);
    }
};

} // namespace AppCore
