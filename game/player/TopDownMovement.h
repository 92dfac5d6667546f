#pragma once

#include "game/player/MovementInfo.h"
#include "platform/core/Ref.h"
#include <string_view>

namespace Platform {
class CharacterController;
}

namespace Game {

// Runs the hero forward along its facing at all times during play; the joystick only
// turns it. Outside play the last frame's velocity is kept, so readers such as the
// animation see the hero as it was when play paused.
class TopDownMovement : public MovementInfo {
public:
    static constexpr std::string_view ContentName = "TopDownMovement";
    bool MovementEnabled() const { return _movementEnabled; }
    // Set by the hero from its move speed stat.
    float SpeedMultiplier = 1;

    bool IsMoving() const override;
    glm::vec3 MoveDirection() const override { return _moveDirection; }
    void DisableMovement() override;
    void EnableMovement() override;

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Move();
    void Rotate();
    glm::vec3 JoystickDirection() const;

    bool _movementEnabled = true;
    float _moveSpeed = 5;
    float _rotateSpeed = 4;
    Platform::Ref<Platform::CharacterController> _characterController;
    glm::vec3 _moveDirection{0};
};

} // namespace Game
