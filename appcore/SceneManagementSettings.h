/*
 * Chooses the first scene and when its load starts. A condition, when set, overrides firstScene;
 * loadFirstSceneAsync decides whether loading begins before or after the app initializer, and is
 * asynchronous either way.
 */
#pragma once

#include "appcore/SceneLoadingCondition.h"
#include "platform/reflect/Fields.h"

#include <memory>
#include <string>

namespace AppCore {

struct SceneManagementSettings {
    bool loadFirstSceneAsync = true;
    std::shared_ptr<SceneLoadingCondition> firstSceneLoadCondition;
    std::string firstScene = "Game";

    void Reflect(Platform::Fields& f) {
        f("loadFirstSceneAsync", loadFirstSceneAsync);
        f("firstSceneLoadCondition", firstSceneLoadCondition);
        f("firstScene", firstScene);
    }
};

} // namespace AppCore
