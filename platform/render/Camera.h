#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/reflect/EnumNames.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderTexture.h"

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace Platform {

template <> struct EnumNames<ClearFlags> {
    static constexpr std::array<std::pair<ClearFlags, std::string_view>, 3> values{
        {{ClearFlags::SolidColor, "SolidColor"},
         {ClearFlags::Depth, "Depth"},
         {ClearFlags::Nothing, "Nothing"}}};
};

struct CameraRay {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective view from its transform: it looks along its forward (+z) with its up
// as up, so +x of the world shows to the right when it looks along +z. It renders
// into the screen, or into its target texture when it has one.
class Camera : public Behaviour {
public:
    static constexpr std::string_view ContentName = "Camera";
    void Reflect(Fields& f) override;

    // The first enabled camera, in creation order, on an active object that renders
    // to the screen; null when there is none.
    static Camera* Main();
    // Enabled cameras on active objects, in creation order.
    static const std::vector<Camera*>& AllCameras();

    float FieldOfView() const { return _fieldOfView; } // vertical, degrees
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _near; }
    float FarClipPlane() const { return _far; }
    void SetClipPlanes(float nearPlane, float farPlane);
    ClearFlags GetClearFlags() const { return _clearFlags; }
    void SetClearFlags(ClearFlags flags) { _clearFlags = flags; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color c) { _backgroundColor = c; }
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    bool SeesLayer(int layer) const { return (static_cast<unsigned>(_cullingMask) >> (layer & 31)) & 1u; }

    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _targetTexture = std::move(target); }

    // Width over height: the one set, or else the target's (the screen's without a target).
    float Aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { _aspect = 0; }
    int PixelWidth() const;
    int PixelHeight() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // x and y from 0 (left, bottom) to 1 (right, top); z is the distance in front of
    // the camera along its forward, negative behind it (x and y then come out mirrored).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The same in pixels of the target.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    CameraRay ViewportPointToRay(glm::vec2 viewport) const;
    CameraRay ScreenPointToRay(glm::vec2 pixels) const;

    // Renders the scene from this camera into its target now, within this call.
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // What WorldToViewportPoint needs, kept for as long as the camera stays as it is (its
    // pose, field of view, clip planes and aspect): every bar of a horde asks each frame, and
    // each ask would build both matrices again. Filled by the asking thread: ask one
    // camera from one thread at a time.
    struct ViewportCache {
        const Transform* transform = nullptr;
        uint64_t version = 0;
        float fieldOfView = 0;
        float near = 0;
        float far = 0;
        float aspect = 0;
        glm::mat4 clipFromWorld{1};
        glm::vec3 position{0};
        glm::vec3 forward{0, 0, 1};
    };
    const ViewportCache& Viewport() const;

    float _fieldOfView = 60;
    float _near = 0.3f;
    float _far = 1000;
    ClearFlags _clearFlags = ClearFlags::SolidColor;
    Color _backgroundColor{0.19f, 0.3f, 0.47f, 1};
    float _depth = 0;
    int _cullingMask = -1;
    std::shared_ptr<RenderTexture> _targetTexture;
    float _aspect = 0; // 0: follow the target
    mutable ViewportCache _viewport;
};

} // namespace Platform
