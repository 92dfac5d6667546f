#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Platform {
class Camera;
}

namespace Game {

// Where a camera sees points of the world, exactly as Camera::WorldToViewportPoint puts
// them, with the camera's matrices built once for as long as the camera stays as it is
// (its pose, field of view, clip planes and aspect): every bar of a horde asks each frame,
// and each of them would build both matrices again.
class UIFollowObjectProjection {
public:
    // The one the follow objects share; they all ask on the main thread.
    static UIFollowObjectProjection& Shared();

    // Builds the matrices again when `camera` is another one or changed since the last call.
    void Update(const Platform::Camera& camera);
    // x and y as viewport fractions, z the depth in front of the camera (negative behind it).
    glm::vec3 WorldToViewport(const glm::vec3& world) const;

private:
    Platform::ObjectHandle _camera{};
    uint64_t _version = 0;
    float _fieldOfView = 0;
    float _near = 0;
    float _far = 0;
    float _aspect = 0;
    glm::mat4 _clipFromWorld{1};
    glm::vec3 _position{0};
    glm::vec3 _forward{0, 0, 1};
};

} // namespace Game
