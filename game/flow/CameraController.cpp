/*
 * Moves the rig toward the hero every frame and shakes its child camera on request. Initialize
 * picks the target and jumps to it; LateUpdate then closes part of the remaining gap. Shakes touch
 * only the camera's local position, so they add to the follow movement instead of fighting it.
 */
#include "game/flow/CameraController.h"

#include "game/flow/LevelManager.h"
#include "game/level/ComfortSettings.h"
#include "game/player/Player.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/Fields.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "quickprototyping/TweenExtensions.h"

#include <algorithm>

namespace Game {

void CameraController::Reflect(Platform::Fields& f) {
    f("_movementSmooth", _movementSmooth);
    f("_camera", _camera);
}

void CameraController::Awake() {
    if (!_camera) {
        LogError("_camera is not set; the camera rig follows the hero but cannot shake.");
    }
}

// While disabled the rig hears no setting change; Play reads the setting itself, so no new shake
// starts against it.
void CameraController::OnEnable() {
    ComfortSettings::OnCameraShakeChanged().Subscribe(this, &CameraController::OnCameraShakeChanged);
}

void CameraController::OnDisable() {
    ComfortSettings::OnCameraShakeChanged().Unsubscribe(this, &CameraController::OnCameraShakeChanged);
}

void CameraController::OnCameraShakeChanged(bool enabled) {
    if (!enabled) {
        // A shake under way when the option goes off ends at rest, not where it was.
        QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_shakeTween, true);
    }
}

void CameraController::Initialize() {
    LevelManager* level = LevelManager::Instance();
    Game::Player* hero = level != nullptr ? level->Player() : nullptr;
    if (hero == nullptr) {
        LogWarning("the level has no hero; the camera rig stays where it was authored.");
        // An empty target also stops SmoothFollow, which would otherwise go on trailing a hero
        // taken by an earlier call.
        _target = nullptr;
        return;
    }
    _target = hero->GetTransform();
    ForceFollow();
}

void CameraController::LateUpdate() {
    SmoothFollow();
}

void CameraController::ForceFollow() {
    if (Platform::Transform* target = _target.Get()) {
        GetTransform()->SetPosition(target->Position());
    }
}

// Covers the fraction _movementSmooth * DeltaTime of the gap: at 4 and a frame of 0.02 s that is
// 0.08, so a gap of 1 shrinks to 0.92. The clamp to 1 keeps a frame longer than 0.25 s from
// carrying the rig past the hero.
void CameraController::SmoothFollow() {
    Platform::Transform* target = _target.Get();
    if (target == nullptr) {
        return;
    }
    // Scaled time, so the rig stands while the level is paused.
    float t = std::clamp(_movementSmooth * Platform::Time::DeltaTime(), 0.0f, 1.0f);
    Platform::Transform* own = GetTransform();
    glm::vec3 current = own->Position();
    own->SetPosition(current + (target->Position() - current) * t);
}

void CameraController::Play(const Shake& shake) {
    Platform::Camera* camera = _camera.Get();
    if (camera == nullptr || !ComfortSettings::CameraShake()) {
        return;
    }
    // Completing the running shake puts the camera back at rest before the next one
    // takes that rest point as its centre.
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_shakeTween, true);
    _shakeTween = Platform::Tweens::ShakeLocalPosition(camera->GetTransform(), shake.duration, shake.strength,
                                                       shake.vibrato, ShakeRandomnessDegrees, false, true,
                                                       Platform::ShakeRandomness::Full);
    // Reached only once a tween was started, so a shake skipped for lack of a camera is not
    // announced either.
    OnShakePlayed.Raise(shake.name);
}

} // namespace Game
