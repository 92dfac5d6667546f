/*
 * Keeps both pickup events in function-local statics, each built on first use, so raisers and
 * subscribers share one instance.
 */
#include "game/enemies/PickupEvents.h"

namespace Game {

Platform::Event<EPickupKind, float, glm::vec3>& PickupEvents::OnPlaced() {
    static Platform::Event<EPickupKind, float, glm::vec3> event;
    return event;
}

Platform::Event<EPickupKind, float>& PickupEvents::OnCollected() {
    static Platform::Event<EPickupKind, float> event;
    return event;
}

} // namespace Game
