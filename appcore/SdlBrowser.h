#pragma once

#include "platform/services/Application.h"

namespace AppCore {

// Opens web addresses in the system browser through SDL.
class SdlBrowser final : public Platform::ApplicationBackend {
public:
    bool OpenURL(const std::string& url) override;
};

} // namespace AppCore
