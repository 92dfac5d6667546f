#pragma once

#include "appcore/AppService.h"
#include "appcore/IVibroManager.h"
#include "appcore/VibroClient.h"
#include "platform/reflect/MethodBinder.h"

#include <memory>
#include <string_view>

namespace AppCore {

// Haptic feedback through the client the settings name; keeps the player's on/off
// choice in the preferences store.
class VibroManager final : public AppService<VibroManager, IVibroManager>, public IVibroManager {
public:
    static constexpr std::string_view ContentName = "VibroManager";
    static void Bind(Platform::MethodBinder<VibroManager>& bind);
    static constexpr const char* ServiceName = "VibroManager";
    static constexpr bool DeactivateDuplicate = true;
    static constexpr const char* EnabledKey = "AppCore.VibroManager.Enabled";

    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    Platform::Event<bool>& OnEnabled() override { return _onEnabled; }
    // The client's own switch decides whether anything is felt.
    void Call(VibroType vibroType) override;

    std::shared_ptr<VibroClient> Client() const { return _vibroClient; }

protected:
    void Setup() override;

private:
    std::shared_ptr<VibroClient> _vibroClient;
    Platform::Event<bool> _onEnabled;
};

} // namespace AppCore
