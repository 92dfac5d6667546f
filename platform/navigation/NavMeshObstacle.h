#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace Platform {

// A box that agents walk around: baked out of the navigation mesh, with the agent's
// radius kept clear of it. Moving it later does not re-bake the mesh.
class NavMeshObstacle : public Behaviour {
public:
    static constexpr std::string_view ContentName = "NavMeshObstacle";
    glm::vec3 Center() const { return _center; }
    glm::vec3 Size() const { return _size; }
    void SetCenter(const glm::vec3& center) { _center = center; }
    void SetSize(const glm::vec3& size) { _size = size; }

    void Reflect(Fields& f) override;

private:
    glm::vec3 _center{0};
    glm::vec3 _size{1};
};

} // namespace Platform
