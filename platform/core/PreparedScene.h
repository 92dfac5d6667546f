#pragma once

namespace Platform {

class Scene;

// A scene whose content has been read and checked, ready to become objects.
class PreparedScene {
public:
    virtual ~PreparedScene() = default;
    // Creates the objects into the fresh, empty scene; may throw on what only shows
    // while they are made.
    virtual void Instantiate(Scene& target) = 0;
};

} // namespace Platform
