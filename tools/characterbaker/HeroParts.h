#pragma once

#include "tools/characterbaker/HeroLook.h"
#include "tools/characterbaker/Palette.h"

namespace CharacterBaker {

// Builds one hero's variant of each body part from primitives. Each variant is one
// object (named "<Part>_<Hero>") to hang under its bone, so showing a variant is one
// switch; its pieces are placed in that bone's space.
class HeroParts {
public:
    HeroParts(const HeroLook& look, Palette& palette);

    Node Head() const;
    Node Torso() const;
    Node LeftHand() const { return Hand(-1); }
    Node RightHand() const { return Hand(1); }
    Node Legs() const;

private:
    // side: -1 for the left hand (-x), +1 for the right.
    Node Hand(int side) const;
    void AddHeadProp(Node& head) const;

    const HeroLook& _look;
    std::string _primary;
    std::string _secondary;
    std::string _accent;
    std::string _glow;
    std::string _eye;
};

} // namespace CharacterBaker
