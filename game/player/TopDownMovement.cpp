/*
 * Drives the hero through a character controller on each frame of Gameplay. Update clears the
 * stored velocity, then Move stores and applies a new one along the current facing, and Rotate
 * turns that facing towards the joystick. Because the turn comes last, it steers the step of the
 * next frame. Outside Gameplay, Update returns before the clearing.
 */
#include "game/player/TopDownMovement.h"

#include "game/level/ILevelState.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Rotation.h"
#include "platform/physics/CharacterController.h"
#include "platform/reflect/Fields.h"

#include <glm/geometric.hpp>

namespace Game {

namespace {
// Pressed against the ground every frame; the applied motion doubles it (see Move).
constexpr glm::vec3 Gravity{0, -2, 0};
constexpr float JoystickDeadZone = 0.1f;
} // namespace

void TopDownMovement::Reflect(Platform::Fields& f) {
    f("_moveSpeed", _moveSpeed);
    f("_rotateSpeed", _rotateSpeed);
}

void TopDownMovement::Awake() {
    _characterController = GetComponent<Platform::CharacterController>();
    if (!_characterController) {
        // The mover cannot work without its body; give it one, as the type demands.
        LogWarning("its object has no CharacterController; adding one.");
        _characterController = GetSceneObject()->AddComponent<Platform::CharacterController>();
    }
}

// The stored velocity includes the downward pull, so even a move speed of zero reads as moving
// once Move has run.
bool TopDownMovement::IsMoving() const {
    return glm::length(_moveDirection) > 0;
}

void TopDownMovement::EnableMovement() {
    _movementEnabled = true;
    if (auto* controller = _characterController.Get()) {
        controller->SetEnabled(true);
    }
}

// The stored velocity is not touched here; the next Update in Gameplay clears it, and until then
// IsMoving keeps its answer.
void TopDownMovement::DisableMovement() {
    _movementEnabled = false;
    if (auto* controller = _characterController.Get()) {
        controller->SetEnabled(false);
    }
}

void TopDownMovement::Update() {
    const ILevelState* level = ILevelState::Current();
    if (level == nullptr || level->CurrentLevelState() != ELevelState::Gameplay) {
        return;
    }
    _moveDirection = glm::vec3(0);
    if (_movementEnabled) {
        Move();
        Rotate();
    }
}

void TopDownMovement::Move() {
    glm::vec3 v = GetTransform()->Forward() * _moveSpeed * SpeedMultiplier + Gravity;
    _moveDirection = v;
    // With the default speed 5, multiplier 1 and a level facing along z, the stored velocity is
    // (0, -2, 5) and the applied one (0, -4, 5). A frame of 0.02 s moves the body 0.1 forward and
    // 0.08 down.
    if (auto* controller = _characterController.Get()) {
        controller->Move(glm::vec3(v.x, v.y + Gravity.y, v.z) * Platform::Time::DeltaTime());
    }
}

void TopDownMovement::Rotate() {
    glm::vec3 joystick = JoystickDirection();
    if (glm::length(joystick) <= JoystickDeadZone) {
        return;
    }
    Platform::Transform* t = GetTransform();
    glm::quat target = Platform::Rotation::LookRotation(joystick, Platform::Vectors::Up);
    // The default speed 4 gives 400 per second, so a 0.02 s frame turns by at most 8.
    float step = _rotateSpeed * 100 * Platform::Time::DeltaTime();
    t->SetRotation(Platform::Rotation::RotateTowards(t->Rotation(), target, step));
}

glm::vec3 TopDownMovement::JoystickDirection() const {
    return {Platform::Input::GetAxis("Horizontal"), 0, Platform::Input::GetAxis("Vertical")};
}

} // namespace Game
