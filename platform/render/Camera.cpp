/*
 * Turns a camera's transform and lens settings into matrices, and converts points between the
 * world, the viewport and pixels. Enabling and disabling keep the camera in the ActiveList that
 * Main and AllCameras read. Points going to the viewport use a matrix that Viewport keeps between
 * calls, while the way back is computed from the transform's axes, with no matrix to invert. Both
 * directions take their shape from Aspect.
 */
#include "platform/render/Camera.h"

#include "platform/core/ActiveList.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Fields.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

// Hands over the fields themselves, so values set this way do not pass through the limits in
// SetFieldOfView and SetClipPlanes.
void Camera::Reflect(Fields& f) {
    f("fieldOfView", _fieldOfView);
    f("nearClipPlane", _near);
    f("farClipPlane", _far);
    f("clearFlags", _clearFlags);
    f("backgroundColor", _backgroundColor);
    f("depth", _depth);
    f("cullingMask", _cullingMask);
    f("targetTexture", _targetTexture);
}

Camera* Camera::Main() {
    for (Camera* c : ActiveList<Camera>::Items()) {
        if (!c->_targetTexture) {
            return c;
        }
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() {
    return ActiveList<Camera>::Items();
}

void Camera::OnEnable() {
    ActiveList<Camera>::Add(this);
}

void Camera::OnDisable() {
    ActiveList<Camera>::Remove(this);
}

void Camera::SetFieldOfView(float degrees) {
    _fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // The near plane stays above zero because the perspective division needs it, and the far plane
    // stays beyond it: planes of 5 and 2 become 5 and 5.001.
    _near = std::max(nearPlane, 1e-4f);
    _far = std::max(farPlane, _near + 1e-3f);
}

float Camera::Aspect() const {
    if (_aspect > 0) {
        return _aspect;
    }
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

void Camera::SetAspect(float aspect) {
    // A value that is not finite and positive is ignored and the previous aspect stays; 0 is kept
    // as the mark for following the target.
    if (std::isfinite(aspect) && aspect > 0) {
        _aspect = aspect;
    }
}

int Camera::PixelWidth() const {
    return _targetTexture ? _targetTexture->Width() : Screen::Width();
}
int Camera::PixelHeight() const {
    return _targetTexture ? _targetTexture->Height() : Screen::Height();
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform* t = GetTransform();
    // The conjugate of a unit quaternion is its inverse, so the world is moved to the camera first
    // and then turned against its rotation.
    glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t->Rotation()));
    glm::mat4 view = rotation * glm::translate(glm::mat4(1), -t->Position());
    // The scene's forward is +z; GL's eye space looks down -z. Mirroring z here keeps
    // +x on the right of the picture.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * view;
}

glm::mat4 Camera::ProjectionMatrix() const {
    // The limits are applied again because Reflect can fill the fields without the setters.
    float nearPlane = std::max(_near, 1e-4f);
    float farPlane = std::max(_far, nearPlane + 1e-3f);
    return glm::perspective(glm::radians(std::clamp(_fieldOfView, 1.0f, 179.0f)), Aspect(), nearPlane,
                            farPlane);
}

const Camera::ViewportCache& Camera::Viewport() const {
    const Transform* t = GetTransform();
    uint64_t version = t->Version();
    float aspect = Aspect();
    ViewportCache& c = _viewport;
    // The transform starts as null, so the first call builds the matrix. Comparing the computed
    // aspect also catches a resized screen or a swapped target.
    if (c.transform == t && c.version == version && c.fieldOfView == _fieldOfView && c.near == _near &&
        c.far == _far && c.aspect == aspect) {
        return c;
    }
    c.transform = t;
    c.version = version;
    c.fieldOfView = _fieldOfView;
    c.near = _near;
    c.far = _far;
    c.aspect = aspect;
    // The product the point is multiplied by, so a kept one rounds as a fresh one does.
    c.clipFromWorld = ProjectionMatrix() * ViewMatrix();
    c.position = t->Position();
    c.forward = t->Forward();
    return c;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const ViewportCache& c = Viewport();
    glm::vec4 clip = c.clipFromWorld * glm::vec4(world, 1);
    float depth = glm::dot(world - c.position, c.forward);
    float w = clip.w;
    // A point level with the camera has w near zero; a tiny value of the same sign keeps the
    // division finite.
    if (std::fabs(w) < 1e-7f) {
        w = w < 0 ? -1e-7f : 1e-7f;
    }
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform* t = GetTransform();
    // With 60 degrees this is about 0.577, so a viewport y of 1 at depth 10 lies about 5.77 above
    // the view axis.
    float halfHeight = std::tan(glm::radians(std::clamp(_fieldOfView, 1.0f, 179.0f)) * 0.5f);
    float x = (viewport.x * 2 - 1) * halfHeight * Aspect() * viewport.z;
    float y = (viewport.y * 2 - 1) * halfHeight * viewport.z;
    return t->Position() + t->Right() * x + t->Up() * y + t->Forward() * viewport.z;
}

CameraRay Camera::ViewportPointToRay(glm::vec2 viewport) const {
    // The ray starts on the near plane, not at the camera, but points away from the camera's
    // position.
    glm::vec3 onNear = ViewportToWorldPoint({viewport, _near});
    glm::vec3 origin = GetTransform()->Position();
    return {onNear, glm::normalize(onNear - origin)};
}

CameraRay Camera::ScreenPointToRay(glm::vec2 pixels) const {
    return ViewportPointToRay(
        {pixels.x / static_cast<float>(PixelWidth()), pixels.y / static_cast<float>(PixelHeight())});
}

void Camera::Render() {
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr) {
        LogWarning("there is no renderer; Render draws nothing");
        return;
    }
    renderer->RenderCamera(*this);
}

} // namespace Platform
