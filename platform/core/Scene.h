#pragma once

#include <string>
#include <vector>

namespace Platform {

class SceneObject;

// A set of top-level scene objects loaded together. Besides the active scene the
// host keeps one for objects that survive scene loads and one for templates
// (prefabs), whose objects are never active and run no hooks.
class Scene {
public:
    enum class Kind { Loaded, Persistent, Templates };

    Scene(std::string name, Kind kind) : _name(std::move(name)), _kind(kind) {}

    const std::string& Name() const { return _name; }
    Kind GetKind() const { return _kind; }
    bool IsTemplates() const { return _kind == Kind::Templates; }
    const std::vector<SceneObject*>& RootObjects() const { return _roots; }

private:
    friend class SceneHost;
    friend class SceneObject;
    std::string _name;
    Kind _kind;
    std::vector<SceneObject*> _roots;
};

} // namespace Platform
