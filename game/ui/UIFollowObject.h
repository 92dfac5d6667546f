#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>

namespace Platform {
class Camera;
class Fields;
class RectTransform;
class Transform;
} // namespace Platform

namespace Game {

// An interface element that hangs over a point of the world: every frame it moves its
// anchors to where the main camera sees that point, and it pops in and out with a
// scale animation. Its parent is expected to cover the screen, so viewport fractions
// and anchor fractions agree.
class UIFollowObject : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "UIFollowObject";
    // Kept inside the screen by this much of its width (left and right) and of its
    // height (top and bottom) when clamping is on.
    static constexpr float ClampMarginX = 0.1f;
    static constexpr float ClampMarginY = 0.08f;
    // Length of the pop-in and the pop-out, in seconds of scaled time.
    static constexpr float PopDuration = 0.25f;

    // Whether the offset target point lies outside the screen, as of the last update.
    bool Offscreen() const { return _offscreen; }

    void Setup(Platform::Transform* target);
    void Show();
    void Hide();
    // Places the element now; the element also does so every frame.
    void UpdatePosition();

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void Update() override;

    Platform::Transform* Target() const { return _target.Get(); }
    Platform::RectTransform* UIElement() const { return _uiElement.Get(); }
    void SetTarget(Platform::Transform* target);

private:
    Platform::Camera* MainCamera();
    void MoveTo(Platform::RectTransform& element, glm::vec2 anchor);
    void KillScaleTween();

    bool _offscreen = false;
    glm::vec2 _offset{0};
    bool _clampToTheCanvasBoundaries = false;
    Platform::Ref<Platform::Transform> _target;
    Platform::Ref<Platform::RectTransform> _uiElement;
    Platform::Ref<Platform::Camera> _mainCamera;
    Platform::Tween _scaleTween;
    // The element's children as of the last full layout, and whether all were laid out in it.
    bool _childrenLaidOut = false;
    uint32_t _seenChildren = 0;
    uint64_t _seenDepartures = 0;
};

} // namespace Game
