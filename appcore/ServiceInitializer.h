#pragma once

#include "platform/reflect/Asset.h"

namespace Platform {
class Behaviour;
}

namespace AppCore {

// The app's own loading work, run by start-up before the first scene activates.
// Apps supply concrete initializers and name them in the settings.
class ServiceInitializer : public Platform::Asset {
public:
    // `caller` is the start-up component; an initializer may run routines on it.
    virtual void StartLoad(Platform::Behaviour& caller) = 0;
    virtual bool IsLoaded() = 0;
};

} // namespace AppCore
