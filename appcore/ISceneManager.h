#pragma once

#include "appcore/ISceneTransition.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace AppCore {

// The single way the app changes its active scene; at most one change at a time.
class ISceneManager {
public:
    static constexpr std::string_view ContentName = "ISceneManager";
    virtual ~ISceneManager() = default;

    // The host's active scene, read anew at every access.
    virtual std::string CurrentScene() const = 0;
    // The change in progress, or null.
    virtual std::shared_ptr<ISceneTransition> OnGoingSceneTransition() const = 0;
    // Raised when a request is accepted, before any loading starts.
    virtual Platform::Event<std::shared_ptr<ISceneTransition>>& OnSceneTransitionStarted() = 0;

    // Never returns null: a refused request comes back already in Error.
    virtual std::shared_ptr<ISceneTransition> ChangeScene(const std::string& sceneName, bool async,
                                                          bool manualActivation) = 0;
};

} // namespace AppCore
