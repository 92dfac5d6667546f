#pragma once

#include "platform/core/Behaviour.h"
#include "platform/routines/Routine.h"
#include <string_view>

namespace AppCore {

// Start-up, placed in the boot scene: frame rate, the app services, the app's own
// initializer, then the first scene.
class Initializer final : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "Initializer";
    static constexpr int TargetFrameRate = 60;

protected:
    void Start() override;

private:
    Platform::Routine Run();
};

} // namespace AppCore
