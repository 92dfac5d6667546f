#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace Platform {

class LoadContext;
class Scene;
class SceneObject;
class Transform;
class Component;

// Builds scene objects from their JSON description:
//   { "name": "Heart", "layer": "Pickup", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "transform": { "type": "RectTransform", ...fields },
//     "components": [ { "type": "SphereCollider", "enabled": true, ...fields } ],
//     "children": [ ... ] }
// or an instance of a prefab: { "prefab": "prefabs/enemy.prefab.json", "name": ..., "position": ... }.
// Problems are reported through the context and skipped; what is valid still loads.
class ObjectBuilder {
public:
    // The deepest nesting of objects one file may describe (a top-level object is
    // level 1). The deepest trees authored by hand, character rigs under a model under
    // a prefab root, stay below 40 levels; building, cloning and destroying walk a
    // tree recursively, and at 128 levels that stays far inside the stack even in the
    // instrumented test build, where a crafted file thousands of levels deep would not.
    static constexpr int MaxDepth = 128;

    // Top-level objects (no parent) go into `topScene`, or the active scene when null.
    explicit ObjectBuilder(LoadContext& context, Scene* topScene = nullptr)
        : _context(context), _topScene(topScene) {}

    // The object is created under `parent`; returns null when the description is unusable.
    SceneObject* Build(const nlohmann::json& description, Transform* parent);

    // Maps a layer name of the content to its number; the program installs the game's table.
    using LayerResolver = std::function<int(const std::string&)>;
    static void SetLayerResolver(LayerResolver resolver);

private:
    SceneObject* BuildObject(const nlohmann::json& d, Transform* parent);
    SceneObject* BuildPrefabInstance(const nlohmann::json& d, Transform* parent);
    SceneObject* CreateObject(const nlohmann::json& d, Transform* parent);
    void ReadCommon(SceneObject& o, const nlohmann::json& d);
    void ReadPose(SceneObject& o, const nlohmann::json& d);
    void ReadComponent(SceneObject& o, const nlohmann::json& d);
    void ReadFields(Component& c, const nlohmann::json& d, const std::string& typeName);

    LoadContext& _context;
    Scene* _topScene;
    int _depth = 0;
};

} // namespace Platform
