#pragma once

#include "platform/core/SceneHost.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Platform {

// Scenes from content files: "scenes/<Name>.scene.json" holding
//   { "name": "Game", "objects": [ ...objects as prefabs describe them... ] }
// References inside a scene start with the top-level object's name: "@Level/SpawnA".
class JsonSceneSource : public SceneSource {
public:
    std::unique_ptr<PreparedScene> Prepare(const std::string& name) override;

    static std::string FileOf(const std::string& sceneName) { return "scenes/" + sceneName + ".scene.json"; }
    // Prepares a scene from JSON text, as if it were the named scene's file (tests, tools).
    static std::unique_ptr<PreparedScene> PrepareText(const std::string& name, const std::string& text);
};

} // namespace Platform
