/*
 * Runs one scene change at a time. ChangeScene takes the slot _onGoingSceneTransition, announces
 * the request and starts the host's load, either in a routine that polls progress each frame or by
 * a direct call. Both paths meet in EndLoad, and the outcome of an accepted change goes through
 * Finish, which sets the final state and then frees the slot.
 */
#include "appcore/SceneManager.h"

#include "platform/core/SceneHost.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routines/Wait.h"

#include <exception>

namespace AppCore {

using Platform::Log;
using Platform::SceneHost;

SceneManager::SceneTransition::SceneTransition(std::string sceneName, bool async, bool manualActivation)
    : _sceneName(std::move(sceneName)), _async(async), _isManuallyActivated(manualActivation),
      _isActivationAllowed(!manualActivation) {}

void SceneManager::SceneTransition::SetState(LoadSceneState value) {
    _state = value;
    _onStateChanged.Raise(value);
}

void SceneManager::SceneTransition::SetLoadingPercent(float value) {
    // Repeated progress values raise nothing, and neither does a first report of 0, the starting
    // value.
    if (value == _loadPercent) {
        return;
    }
    _loadPercent = value;
    _onLoadingPercentChanged.Raise(value);
}

std::string SceneManager::CurrentScene() const {
    return SceneHost::Get().ActiveSceneName();
}

std::shared_ptr<ISceneTransition> SceneManager::ChangeScene(const std::string& sceneName, bool async,
                                                            bool manualActivation) {
    auto transition = std::make_shared<SceneTransition>(sceneName, async, manualActivation);
    // The refused transition never enters the slot, so the running change is untouched. Its Error
    // is raised before the caller holds the object, so the caller has to read State() on return.
    if (_onGoingSceneTransition) {
        transition->SetState(LoadSceneState::Error);
        Log::Error("Failed to start scene transition. Another transition is in progress.");
        return transition;
    }
    // Taken before the event is raised, so a listener that calls ChangeScene from its handler is
    // refused instead of starting a nested load.
    _onGoingSceneTransition = transition;
    _onSceneTransitionStarted.Raise(transition);

    if (async) {
        Platform::RoutineHandle routine = StartRoutine(LoadAsyncScene(transition));
        // An inactive manager cannot run the load; without this the slot would stay taken for good.
        if (!routine && !transition->IsComplete()) {
            Fail(transition, "Scene '" + sceneName + "' cannot be loaded: the scene manager is inactive.");
        }
        return transition;
    }

    std::shared_ptr<Platform::SceneLoadOperation> operation;
    try {
        operation = SceneHost::Get().LoadScene(sceneName);
    } catch (const std::exception& ex) {
        Fail(transition, ex.what());
        return transition;
    }
    // A load that is done at once completes the transition before it is returned; to hear its
    // final state, subscribe from OnSceneTransitionStarted.
    if (operation->IsDone()) {
        EndLoad(transition, *operation);
        return transition;
    }
    // Inside a frame the host swaps scenes at the frame's end: until the new scene is
    // live the request is under way and keeps the slot, so a second one is refused.
    operation->OnCompleted.Subscribe(
        [this, transition](const Platform::SceneLoadOperation& done) { EndLoad(transition, done); }, this);
    return transition;
}

void SceneManager::EndLoad(const std::shared_ptr<SceneTransition>& transition,
                           const Platform::SceneLoadOperation& operation) {
    if (operation.Failed()) {
        Fail(transition, operation.Error());
        return;
    }
    // Polling stops once the host is done, so the last reported value may be below 1; this closes
    // the gap before Activated is raised.
    if (transition->Async()) {
        transition->SetLoadingPercent(1.0f);
    }
    Finish(transition, LoadSceneState::Activated);
}

// A listener that answers the final state with ChangeScene is refused; a follow-up change has to
// wait until the slot is empty.
void SceneManager::Finish(const std::shared_ptr<SceneTransition>& transition, LoadSceneState state) {
    // The finishing change still holds the slot while its final state is announced.
    transition->SetState(state);
    if (_onGoingSceneTransition == transition) {
        _onGoingSceneTransition.reset();
    }
}

void SceneManager::Fail(const std::shared_ptr<SceneTransition>& transition, const std::string& error) {
    Log::Error(error);
    Finish(transition, LoadSceneState::Error);
}

Platform::Routine SceneManager::LoadAsyncScene(std::shared_ptr<SceneTransition> transition) {
    std::shared_ptr<Platform::SceneLoadOperation> operation;
    std::string error;
    try {
        operation = SceneHost::Get().LoadSceneAsync(transition->SceneName());
        // Set ahead of the loop so that the host knows about a manual hold before the first
        // progress report.
        operation->SetAllowSceneActivation(transition->IsActivationAllowed());
    } catch (const std::exception& ex) {
        error = ex.what();
    }
    // If LoadSceneAsync throws, operation stays null even when the exception has no text, and the
    // generic message is used; a throw after that point is recognised by its text.
    if (!operation || !error.empty()) {
        Fail(transition,
             error.empty() ? "Scene '" + transition->SceneName() + "' could not be loaded." : error);
        co_return;
    }

    do {
        transition->SetLoadingPercent(operation->Progress());
        // AllowActivation just sets a flag, so it is passed on again each frame for the host to
        // notice the change.
        operation->SetAllowSceneActivation(transition->IsActivationAllowed());
        co_await Platform::Wait::Frame();
    } while (!operation->IsDone());
    EndLoad(transition, *operation);
}

void SceneManager::Bind(Platform::MethodBinder<SceneManager>& bind) {
    bind("ChangeScene", &SceneManager::ChangeScene);
}

} // namespace AppCore
