#pragma once

#include "appcore/LoadSceneState.h"
#include "platform/core/Event.h"

#include <string>

namespace AppCore {

// One scene change as its caller follows it.
class ISceneTransition {
public:
    virtual ~ISceneTransition() = default;

    virtual const std::string& SceneName() const = 0;
    virtual bool Async() const = 0;
    virtual bool IsManuallyActivated() const = 0;
    virtual bool IsActivationAllowed() const = 0;
    // Fraction from 0 to 1.
    virtual float LoadPercent() const = 0;
    virtual LoadSceneState State() const = 0;

    // Error and Activated both count as complete.
    virtual bool IsComplete() const = 0;
    // Lets a manually activated scene activate once it is loaded.
    virtual void AllowActivation() = 0;

    // Raised on every state the transition is set to; carries it, and State() already reads it.
    virtual Platform::Event<LoadSceneState>& OnStateChanged() = 0;
};

} // namespace AppCore
