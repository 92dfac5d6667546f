#include "game/skills/SeparateTrigger.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace Game {

void SeparateTrigger::Awake() {
    _ownCollider = GetComponent<Platform::Collider>();
    if (!_ownCollider) {
        // No shape can be guessed for it, so the relay stays silent rather than invent one.
        LogError("its object has no collider; no contact will be relayed.");
    }
}

} // namespace Game
