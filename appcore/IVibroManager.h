#pragma once

#include "appcore/VibroType.h"
#include "platform/core/Event.h"
#include <string_view>

namespace AppCore {

class IVibroManager {
public:
    static constexpr std::string_view ContentName = "IVibroManager";
    virtual ~IVibroManager() = default;
    // On only with a client whose switch is on and the player's choice on.
    virtual bool Enabled() const = 0;
    // Stores the player's choice and passes it to the client.
    virtual void SetEnabled(bool enabled) = 0;
    // Raised by every SetEnabled with the player's choice, which may differ from Enabled().
    virtual Platform::Event<bool>& OnEnabled() = 0;
    virtual void Call(VibroType vibroType) = 0;
};

} // namespace AppCore
