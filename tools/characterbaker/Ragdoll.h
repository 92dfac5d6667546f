#pragma once

#include "tools/characterbaker/Rig.h"

namespace CharacterBaker {

// Physics bodies on the main bones, for falling as a ragdoll: kinematic, with their
// colliders off, so a living character costs the physics nothing and stands on its
// controller alone; joints tie each limb to the body above it.
class Ragdoll {
public:
    // The layer the bodies sit on; the game keeps it from touching the horde and the
    // hero's own controller.
    static constexpr int Layer = 8;
    static void Add(Node& hips, const Proportions& p);
};

} // namespace CharacterBaker
