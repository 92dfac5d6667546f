#include "game/ui/UIFollowObject.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "quickprototyping/TweenExtensions.h"

#include <algorithm>

namespace Game {

void UIFollowObject::Reflect(Platform::Fields& f) {
    f("_offset", _offset);
    f("_clampToTheCanvasBoundaries", _clampToTheCanvasBoundaries);
}

void UIFollowObject::Awake() {
    _mainCamera = Platform::Camera::Main();
    _uiElement = dynamic_cast<Platform::RectTransform*>(GetTransform());
    // This is only reported: UpdatePosition skips a null element, and the scale animation uses the
    // plain transform, so it does not depend on this cast.
    if (!_uiElement) {
        LogError("its object has no RectTransform; it cannot follow a point on the screen.");
    }
}

void UIFollowObject::Update() {
    UpdatePosition();
}

void UIFollowObject::Setup(Platform::Transform* target) {
    SetTarget(target);
}

// Null is accepted; the element then stays at its last place.
void UIFollowObject::SetTarget(Platform::Transform* target) {
    _target = target;
}

Platform::Camera* UIFollowObject::MainCamera() {
    // A bar made before the scene's camera came alive finds it on a later frame.
    if (!_mainCamera) {
        _mainCamera = Platform::Camera::Main();
    }
    return _mainCamera.Get();
}

void UIFollowObject::UpdatePosition() {
    Platform::Transform* target = _target.Get();
    Platform::RectTransform* element = _uiElement.Get();
    Platform::Camera* camera = MainCamera();
    if (target == nullptr || element == nullptr || camera == nullptr) {
        return;
    }
    glm::vec3 viewport = camera->WorldToViewportPoint(target->Position());
    float x = viewport.x + _offset.x;
    float y = viewport.y + _offset.y;
    _offscreen = x < 0 || x > 1 || y < 0 || y > 1;
    if (_clampToTheCanvasBoundaries) {
        // Behind the camera the projection comes out mirrored through the centre of
        // the screen; mirroring it back puts the element on the side the point lies.
        if (viewport.z < 0) {
            x = 1 - x;
            y = 1 - y;
        }
        x = std::clamp(x, ClampMarginX, 1 - ClampMarginX);
        y = std::clamp(y, ClampMarginY, 1 - ClampMarginY);
    }
    MoveTo(*element, {x, y});
}

void UIFollowObject::MoveTo(Platform::RectTransform& element, glm::vec2 anchor) {
    // The children of a bar are laid out in it once; while they stay the same, a move
    // that keeps its size leaves them where they are, without a look at each of them.
    auto children = static_cast<uint32_t>(element.ChildCount());
    uint64_t departures = element.Departures();
    if (_childrenLaidOut && children == _seenChildren && departures == _seenDepartures) {
        element.MoveAnchors(anchor, anchor);
        return;
    }
    element.SetAnchors(anchor, anchor);
    _childrenLaidOut = element.ChildrenLaidOut();
    _seenChildren = children;
    _seenDepartures = departures;
}

void UIFollowObject::KillScaleTween() {
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_scaleTween, false);
}

void UIFollowObject::Show() {
    Platform::SceneObject* object = GetSceneObject();
    if (object->ActiveSelf()) {
        return;
    }
    object->SetActive(true);
    KillScaleTween();
    Platform::Transform* transform = GetTransform();
    // The pop starts from nothing, whatever scale the object had before.
    transform->SetLocalScale(glm::vec3(0));
    _scaleTween =
        Platform::Tweens::Scale(transform, glm::vec3(1), PopDuration).SetEase(Platform::Ease::OutBack);
    // Placed at once, so the element does not first appear where it was last seen.
    UpdatePosition();
}

void UIFollowObject::Hide() {
    Platform::SceneObject* object = GetSceneObject();
    if (!object->ActiveSelf()) {
        return;
    }
    // The object stays active while it shrinks and is switched off only when the tween completes.
    // A second Hide in that time passes the check above and starts the shrinking again for a full
    // PopDuration.
    KillScaleTween();
    _scaleTween = Platform::Tweens::Scale(GetTransform(), glm::vec3(0), PopDuration)
                      .SetEase(Platform::Ease::InBack)
                      .OnComplete([object] { object->SetActive(false); }, object);
}

} // namespace Game
