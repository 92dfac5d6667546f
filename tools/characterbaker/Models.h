#pragma once

#include "tools/characterbaker/HeroLook.h"
#include "tools/characterbaker/Palette.h"
#include "tools/characterbaker/Rig.h"

namespace CharacterBaker {

struct ModelOptions {
    // Adds the Animator to the enemy's "Model" (the hero's always has one); bare rigs are for
    // looking at the bind pose.
    bool animator = true;
};

// The generated characters: each is a "Model" object holding the rig with its parts.
class Models {
public:
    static Proportions HeroProportions() { return {}; }
    static Proportions EnemyProportions();

    // Every hero's five parts under their bones, only the patchwork set active; the
    // glider board (inactive) with its two foot targets; ragdoll bodies on the bones.
    static Node Hero(Palette& palette, const ModelOptions& options);
    static Node Enemy(Palette& palette, const ModelOptions& options);
    static Node Glider(Palette& palette);
    // One hero wearing its own five parts and nothing else, for looking at the set.
    static Node Figure(Palette& palette, const HeroLook& look);
};

} // namespace CharacterBaker
