/*
 * Keeps one camera's combined projection and view matrix, position and forward axis, and projects
 * world points through them. Update must run before WorldToViewport whenever the camera may have
 * changed, because the projection reads only these stored values and does not check their age.
 */
#include "game/ui/UIFollowObjectProjection.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace Game {

UIFollowObjectProjection& UIFollowObjectProjection::Shared() {
    static UIFollowObjectProjection shared;
    return shared;
}

void UIFollowObjectProjection::Update(const Platform::Camera& camera) {
    const Platform::Transform* t = camera.GetTransform();
    uint64_t version = t->Version();
    float aspect = camera.Aspect();
    if (camera.Handle() == _camera && version == _version && camera.FieldOfView() == _fieldOfView &&
        camera.NearClipPlane() == _near && camera.FarClipPlane() == _far && aspect == _aspect) {
        return;
    }
    _camera = camera.Handle();
    _version = version;
    _fieldOfView = camera.FieldOfView();
    _near = camera.NearClipPlane();
    _far = camera.FarClipPlane();
    _aspect = aspect;
    // The camera multiplies the two matrices before the point, so one product serves
    // every point with the same rounding.
    _clipFromWorld = camera.ProjectionMatrix() * camera.ViewMatrix();
    _position = t->Position();
    _forward = t->Forward();
}

glm::vec3 UIFollowObjectProjection::WorldToViewport(const glm::vec3& world) const {
    glm::vec4 clip = _clipFromWorld * glm::vec4(world, 1);
    float depth = glm::dot(world - _position, _forward);
    float w = clip.w;
    // A point level with the camera has w near zero; the floor keeps the division finite, and
    // keeping the sign leaves the point on its own side.
    if (std::fabs(w) < 1e-7f) {
        w = w < 0 ? -1e-7f : 1e-7f;
    }
    // Clip x / w runs from -1 to 1 across the view, so 0.5 lands at 0.75.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depth};
}

} // namespace Game
