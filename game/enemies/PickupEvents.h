#pragma once

#include "game/enemies/EPickupKind.h"
#include "platform/core/Event.h"

#include <glm/vec3.hpp>

namespace Game {

// Every pickup of the running game as it is placed and as its value is granted, for
// whatever watches a whole run (the event file) without following each pooled clone.
class PickupEvents {
public:
    // Kind, the value it carries, and where it was placed.
    static Platform::Event<EPickupKind, float, glm::vec3>& OnPlaced();
    // Kind and the value granted: experience at the touch, health when the heart arrives.
    static Platform::Event<EPickupKind, float>& OnCollected();
};

} // namespace Game
