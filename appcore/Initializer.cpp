/*
 * Boots the app in one coroutine. Services are created first, because every scene request goes
 * through SceneManager::Instance(). The first scene is either preloaded and held back while the
 * app initializer runs, or requested once that initializer has finished.
 */
#include "appcore/Initializer.h"

#include "appcore/AppCoreSettings.h"
#include "appcore/AppServices.h"
#include "appcore/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/routines/Wait.h"

namespace AppCore {

void Initializer::Start() {
    StartRoutine(Run());
}

Platform::Routine Initializer::Run() {
    Platform::Time::SetTargetFrameRate(TargetFrameRate);
    AppServices::CreateAll();

    std::shared_ptr<AppCoreSettings> settings = AppCoreSettings::Instance();
    const SceneManagementSettings& scenes = settings->sceneManagement;
    std::string firstScene =
        scenes.firstSceneLoadCondition ? scenes.firstSceneLoadCondition->GetSceneName() : scenes.firstScene;

    bool preload = scenes.loadFirstSceneAsync;
    std::shared_ptr<ISceneTransition> transition;
    if (preload) {
        // Manual activation lets loading overlap the initializer's work; the scene stays held
        // until AllowActivation below.
        transition = SceneManager::Instance()->ChangeScene(firstScene, true, true);
    }

    if (std::shared_ptr<ServiceInitializer> initializer = settings->initialization.appInitializer) {
        initializer->StartLoad(*this);
        // Polled once per frame; an initializer that is loaded straight away costs no wait.
        while (!initializer->IsLoaded()) {
            co_await Platform::Wait::Frame();
        }
    }

    if (preload) {
        transition->AllowActivation();
    } else {
        SceneManager::Instance()->ChangeScene(firstScene, true, false);
    }
}

} // namespace AppCore
