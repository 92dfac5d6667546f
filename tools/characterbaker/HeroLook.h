#pragma once

#include "tools/characterbaker/Node.h"

#include <string>
#include <vector>

namespace CharacterBaker {

enum class HeadProp { None, Visor, Horns, Crest, Hood, Ears, Gem, Wings, Lenses, Stitches };
enum class TorsoProp { None, Cape, Emblem, Core, Collar, Patch };
enum class HandProp { None, Gauntlet, GlowPalm, Shield, Blade, Hammer, Claws, Button };
enum class LegsProp { None, Belt, Tassets, Pouches, Kilt, Patch };

// What one hero's body parts look like: its colours, the shape of its head and torso,
// and the one prop each part carries.
struct HeroLook {
    std::string name;
    Vec3 primary;
    Vec3 secondary;
    Vec3 accent;
    Vec3 glow;
    Vec3 headSize;  // the head block, metres
    Vec3 torsoSize; // the chest block
    float handSize;
    HeadProp head;
    TorsoProp torso;
    HandProp leftHand;
    HandProp rightHand;
    LegsProp legs;
};

class HeroLooks {
public:
    // The default stitched-together body the hero starts with.
    static const HeroLook& Patchwork();
    // One per hero, in the order of the hero enumeration.
    static const std::vector<HeroLook>& Heroes();
};

} // namespace CharacterBaker
