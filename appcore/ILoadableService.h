/*
 * Lets a behaviour start a service's loading and ask whether it is loaded.
 */
#pragma once

namespace Platform {
class Behaviour;
}

namespace AppCore {

class ILoadableService {
public:
    virtual ~ILoadableService() = default;
    virtual void StartLoad(Platform::Behaviour& caller) = 0;
    virtual bool IsLoaded() = 0;
};

} // namespace AppCore
