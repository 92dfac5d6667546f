#pragma once

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

#include <string>

namespace AppCore {

// What every app service shares: one registered instance reached through a static
// accessor, made on demand ("hot") when nobody placed one, surviving scene loads.
// A second instance removes its own object, so scenes may carry a service for
// standalone testing without fighting the one start-up made.
//
// `Self` names itself with `static constexpr const char* ServiceName` and says with
// `static constexpr bool DeactivateDuplicate` whether a duplicate is switched off
// before it is destroyed.
template <class Self, class Interface> class AppService : public Platform::Behaviour {
public:
    using ServiceInterface = Interface;

    static Interface* Instance() {
        if (Interface* registered = _instance.Get()) {
            return registered;
        }
        Platform::Log::Info(std::string(Self::ServiceName) + " wasn't created. Creating hot instance.");
        auto* object = Platform::SceneObject::Create(std::string(Self::ServiceName) + "_HOT_INSTANCE");
        Self* service = object->template AddComponent<Self>();
        _instance = Platform::Ref<Interface>(service, static_cast<Interface*>(service));
        return _instance.Get();
    }

    // The registered instance without making one (null when there is none).
    static Interface* Registered() { return _instance.Get(); }

    bool IsRegisteredInstance() const { return _instance.Get() == AsInterface(); }

protected:
    // The service's own set-up, run once when it registers itself.
    virtual void Setup() {}
    // Run when the registered instance is destroyed, before the slot is freed.
    virtual void Teardown() {}

    void Awake() final {
        if (_instance) {
            if constexpr (Self::DeactivateDuplicate) {
                GetSceneObject()->SetActive(false);
            }
            Platform::SceneObject::Destroy(GetSceneObject());
            return;
        }
        _instance = Platform::Ref<Interface>(this, AsInterface());
        Platform::SceneObject::DontDestroyOnLoad(GetSceneObject());
        Setup();
    }

    void OnDestroy() final {
        if (IsRegisteredInstance()) {
            Teardown();
            _instance.Reset();
        }
    }

private:
    Interface* AsInterface() const {
        return static_cast<Interface*>(const_cast<Self*>(static_cast<const Self*>(this)));
    }

    static inline Platform::Ref<Interface> _instance;
};

} // namespace AppCore
