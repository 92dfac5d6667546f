#pragma once

#include "platform/core/Event.h"

namespace Game {

// A skill that attacks, then waits before it attacks again.
class IIntervalSkill {
public:
    virtual ~IIntervalSkill() = default;

    // Raised each time the skill begins a wait of CurrentInterval seconds after an attack.
    Platform::Event<> OnStartInterval;

    virtual float CurrentInterval() const = 0;
    // Shortens the wait; each skill keeps its own floor.
    virtual void ReduceInterval(float value) = 0;
};

} // namespace Game
