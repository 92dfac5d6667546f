#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace Game {

// What other components may ask of anything that moves a character.
class MovementInfo : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "MovementInfo";
    virtual bool IsMoving() const = 0;
    virtual glm::vec3 MoveDirection() const = 0;
    virtual void DisableMovement() = 0;
    virtual void EnableMovement() = 0;
};

} // namespace Game
