#pragma once

#include "platform/core/Event.h"
#include "platform/core/PreparedScene.h"

#include <memory>
#include <string>

namespace Platform {

// One scene load, from the request until the scene is live or the load has failed.
class SceneLoadOperation {
public:
    // Where an asynchronous load rests once prepared, until it may swap the scene in.
    static constexpr float ReadyProgress = 0.9f;

    const std::string& SceneName() const { return _name; }
    // 0 to ReadyProgress while loading; ReadyProgress while held back by the
    // activation permission; 1 when done. A failed load keeps where it stopped.
    float Progress() const { return _progress; }
    // The load has ended: the scene is live, or the load failed (see Failed).
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }

    // Raised once, when the load ends either way; listeners may read every field.
    // The host reports failures only here and in Error: whoever asked for the load
    // decides how to tell the player.
    Event<const SceneLoadOperation&> OnCompleted;

private:
    friend class SceneLoader;
    // An empty error is success.
    void Complete(std::string error);

    std::string _name;
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
    std::string _error;
    std::unique_ptr<PreparedScene> _prepared;
};

} // namespace Platform
