#pragma once

#include "appcore/VibroType.h"
#include "platform/reflect/Asset.h"

namespace AppCore {

// A haptic back end that the settings name.
class VibroClient : public Platform::Asset {
public:
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void Init() = 0;
    virtual void Call(VibroType vibroType) = 0;
};

} // namespace AppCore
