#pragma once

#include "tools/characterbaker/Rig.h"

namespace CharacterBaker {

// The limb segments every variant shares: arms and legs are the stitched cloth the
// worn parts are sewn onto, so swapping a part never leaves a gap.
struct BodyColours {
    std::string limbs;
    std::string feet;
    std::string waist;
    float limbWidth = 0.15f;
};

class Body {
public:
    static void AddLimbs(Node& hips, const Proportions& p, const BodyColours& colours);
};

} // namespace CharacterBaker
