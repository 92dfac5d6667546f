/*
 * Declares the scene service and the transition it hands out. Callers follow a transition through
 * ISceneTransition, while the manager drives the same object through its setters: ChangeScene
 * creates it, the load routine feeds it progress, and Finish closes it. Ownership is shared, so a
 * caller's copy stays readable after the manager has dropped its own.
 */
#pragma once

#include "appcore/AppService.h"
#include "appcore/ISceneManager.h"
#include "platform/reflect/MethodBinder.h"
#include "platform/routines/Routine.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform {
// A forward declaration is enough, because the type appears here solely as a reference parameter.
class SceneLoadOperation;
}

namespace AppCore {

class SceneManager final : public AppService<SceneManager, ISceneManager>, public ISceneManager {
public:
    static constexpr std::string_view ContentName = "SceneManager";
    static void Bind(Platform::MethodBinder<SceneManager>& bind);
    static constexpr const char* ServiceName = "SceneManager";
    static constexpr bool DeactivateDuplicate = true;

    // The manager keeps this concrete type to reach SetState and SetLoadingPercent, which
    // ISceneTransition does not offer.
    class SceneTransition final : public ISceneTransition {
    public:
        SceneTransition(std::string sceneName, bool async, bool manualActivation);

        const std::string& SceneName() const override { return _sceneName; }
        bool Async() const override { return _async; }
        bool IsManuallyActivated() const override { return _isManuallyActivated; }
        bool IsActivationAllowed() const override { return _isActivationAllowed; }
        float LoadPercent() const override { return _loadPercent; }
        LoadSceneState State() const override { return _state; }
        bool IsComplete() const override { return _state != LoadSceneState::OnGoing; }
        // Takes effect when the load routine next passes the flag to the host, not at once.
        // Nothing sets it back to false.
        void AllowActivation() override { _isActivationAllowed = true; }
        Platform::Event<LoadSceneState>& OnStateChanged() override { return _onStateChanged; }

        // Raises even when the value is unchanged, unlike SetLoadingPercent.
        void SetState(LoadSceneState value);
        // Raises OnLoadingPercentChanged when the value moves, so a loading screen can follow it.
        void SetLoadingPercent(float value);
        // Raised when the load percent moves; carries the new fraction, which LoadPercent() already reads.
        Platform::Event<float>& OnLoadingPercentChanged() { return _onLoadingPercentChanged; }

    private:
        std::string _sceneName;
        bool _async;
        bool _isManuallyActivated;
        bool _isActivationAllowed;
        // Moves in async changes only; a direct load ends Activated with this still at 0.
        float _loadPercent = 0;
        LoadSceneState _state = LoadSceneState::OnGoing;
        Platform::Event<LoadSceneState> _onStateChanged;
        Platform::Event<float> _onLoadingPercentChanged;
    };

    std::string CurrentScene() const override;
    std::shared_ptr<ISceneTransition> OnGoingSceneTransition() const override {
        return _onGoingSceneTransition;
    }
    Platform::Event<std::shared_ptr<ISceneTransition>>& OnSceneTransitionStarted() override {
        return _onSceneTransitionStarted;
    }
    // Even with async false the result may still be OnGoing on return, since the host can put off
    // the swap.
    std::shared_ptr<ISceneTransition> ChangeScene(const std::string& sceneName, bool async,
                                                  bool manualActivation) override;

private:
    // Taken by value so that the coroutine owns a share of the transition across its waits; a
    // reference could dangle.
    Platform::Routine LoadAsyncScene(std::shared_ptr<SceneTransition> transition);
    // Ends a transition the way its host operation ended.
    void EndLoad(const std::shared_ptr<SceneTransition>& transition,
                 const Platform::SceneLoadOperation& operation);
    // Expects Error or Activated, because the slot is released right after the state is set.
    void Finish(const std::shared_ptr<SceneTransition>& transition, LoadSceneState state);
    // Logs the text, as the transition itself carries only a state and no reason.
    void Fail(const std::shared_ptr<SceneTransition>& transition, const std::string& error);

    // Null while idle; set before the start event and cleared by Finish.
    std::shared_ptr<SceneTransition> _onGoingSceneTransition;
    Platform::Event<std::shared_ptr<ISceneTransition>> _onSceneTransitionStarted;
};

} // namespace AppCore
