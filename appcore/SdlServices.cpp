#include "appcore/SdlServices.h"

#include "appcore/SdlBrowser.h"
#include "appcore/SdlRumbleDevice.h"

namespace AppCore {

void SdlServices::Install() {
    // A missing controller subsystem leaves haptics on their log path.
    Platform::Haptics::SetDevice(SdlRumbleDevice::Create());
    Platform::Application::SetBackend(std::make_unique<SdlBrowser>());
}

} // namespace AppCore
