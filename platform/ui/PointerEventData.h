#pragma once

#include <glm/vec2.hpp>

namespace Platform {

class SceneObject;

// What a pointer handler is told: where the pointer is, where the press began and
// how far it moved since the last event of this press.
struct PointerEventData {
    glm::vec2 position{0};
    glm::vec2 pressPosition{0};
    glm::vec2 delta{0};
    // The element the pointer came down on (the top-most one that catches it).
    SceneObject* pressTarget = nullptr;
};

} // namespace Platform
