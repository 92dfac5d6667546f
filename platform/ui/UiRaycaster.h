#pragma once

#include <glm/vec2.hpp>

namespace Platform {

class SceneObject;
class Transform;

// Finds what the pointer is over: the top-most active graphic that catches the
// pointer at a screen point, searching canvases from the last drawn to the first
// and each one against drawing order. Subtrees under a canvas group that does not
// block raycasts are passed through.
class UiRaycaster {
public:
    // The object of that graphic, or null. Graphics under `ignoring` are skipped.
    static SceneObject* Raycast(glm::vec2 screen, const Transform* ignoring = nullptr);
};

} // namespace Platform
