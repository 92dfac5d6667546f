/*
 * Turns a HeroLook into small trees of primitive pieces, one tree per body part. The constructor
 * asks the palette for the materials once and keeps the returned strings; after that the part
 * methods only read, so they can be called in any order and more than once. Each of them places a
 * base block sized or coloured from the look, then a switch adds the pieces of the one prop chosen
 * for that part. Positions are measured from the block's faces, with +z to the front, so props
 * follow when a size in the look changes.
 */
#include "tools/characterbaker/HeroParts.h"

namespace CharacterBaker {

namespace {
// The head block sits this far above the head bone, which is at the top of the neck.
constexpr float HeadLift = 0.02f;
// The chest block reaches a little below the chest bone, to meet the waist.
constexpr float ChestDrop = 0.12f;
} // namespace

// The look is held by reference and must outlive this object, while the palette is used only here.
// Material names start with the look's name to keep heroes apart; "eye" has no such prefix, so
// every hero asks for the same one.
HeroParts::HeroParts(const HeroLook& look, Palette& palette)
    : _look(look), _primary(palette.Color(look.name + "_primary", look.primary)),
      _secondary(palette.Color(look.name + "_secondary", look.secondary)),
      _accent(palette.Color(look.name + "_accent", look.accent)),
      _glow(palette.Glow(look.name + "_glow", look.glow)), _eye(palette.Color("eye", {0.08f, 0.07f, 0.1f})) {}

Node HeroParts::Head() const {
    const Vec3 s = _look.headSize;
    // Centre of the block, chosen so that its underside rests at HeadLift. A head 0.5 high gets cy
    // = 0.27 and reaches from 0.02 to 0.52.
    const float cy = HeadLift + s[1] / 2;
    Node head("Head_" + _look.name);
    head.Child(Node::Piece("Skull", "cube", _primary, {0, cy, 0.02f}, s));
    // A visor or lenses take the place of the eyes at the same height on the face, so the plain
    // eyes are left out for them.
    if (_look.head != HeadProp::Visor && _look.head != HeadProp::Lenses) {
        for (int side : {-1, 1}) {
            head.Child(Node::Piece(side < 0 ? "LeftEye" : "RightEye", "cube", _eye,
                                   {side * 0.13f, cy + 0.04f, 0.02f + s[2] / 2}, {0.09f, 0.12f, 0.03f}));
        }
    }
    AddHeadProp(head);
    return head;
}

// Repeats the placement sums of Head, including the skull's 0.02 forward shift in face. The two
// must change together, or props would float off the skull or sink into it.
void HeroParts::AddHeadProp(Node& head) const {
    const Vec3 s = _look.headSize;
    const float cy = HeadLift + s[1] / 2;
    const float top = HeadLift + s[1];
    const float face = 0.02f + s[2] / 2;
    switch (_look.head) {
    case HeadProp::Visor:
        head.Child(Node::Piece("Visor", "cube", _glow, {0, cy + 0.04f, face}, {s[0] + 0.04f, 0.12f, 0.06f}));
        break;
    case HeadProp::Lenses:
        for (int side : {-1, 1}) {
            head.Child(Node::Piece(side < 0 ? "LeftLens" : "RightLens", "cube", _glow,
                                   {side * 0.13f, cy + 0.04f, face}, {0.17f, 0.13f, 0.04f},
                                   {0, 0, side * 12.0f}));
        }
        break;
    case HeadProp::Horns:
        for (int side : {-1, 1}) {
            // Multiplying by side mirrors both the position and the roll, so one set of numbers
            // serves both horns.
            head.Child(Node::Piece(side < 0 ? "LeftHorn" : "RightHorn", "cone", _accent,
                                   {side * (s[0] / 2 - 0.02f), top + 0.1f, 0}, {0.12f, 0.3f, 0.12f},
                                   {0, 0, -side * 28.0f}));
        }
        break;
    case HeadProp::Crest:
        // Half the crest's height, 0.07, is added to top, so it stands exactly on the skull.
        head.Child(
            Node::Piece("Crest", "cube", _glow, {0, top + 0.07f, -0.02f}, {0.08f, 0.14f, s[2] * 0.9f}));
        break;
    case HeadProp::Hood:
        // Raising the hood by 0.03 and making it 0.06 taller keeps its underside level with the
        // skull's. It has the skull's depth but sits 0.07 further back, which leaves the face
        // uncovered.
        head.Child(Node::Piece("Hood", "cube", _secondary, {0, cy + 0.03f, -0.05f},
                               {s[0] + 0.08f, s[1] + 0.06f, s[2]}));
        break;
    case HeadProp::Ears:
        for (int side : {-1, 1}) {
            // A roll of 80 degrees lays the cones almost flat, so they stick out sideways.
            head.Child(Node::Piece(side < 0 ? "LeftEar" : "RightEar", "cone", _primary,
                                   {side * (s[0] / 2 + 0.08f), cy + 0.06f, 0}, {0.1f, 0.24f, 0.1f},
                                   {0, 0, -side * 80.0f}));
        }
        break;
    case HeadProp::Gem:
        head.Child(Node::Piece("Gem", "cube", _glow, {0, cy + 0.16f, face}, {0.1f, 0.1f, 0.04f}, {0, 0, 45}));
        break;
    case HeadProp::Wings:
        for (int side : {-1, 1}) {
            head.Child(Node::Piece(side < 0 ? "LeftWing" : "RightWing", "cube", _accent,
                                   {side * (s[0] / 2 + 0.03f), cy + 0.1f, -0.04f}, {0.04f, 0.14f, 0.26f},
                                   {-25, 0, 0}));
        }
        break;
    case HeadProp::Stitches:
        head.Child(Node::Piece("Patch", "cube", _accent, {0.1f, top, 0}, {0.26f, 0.03f, 0.26f}, {0, 20, 0}));
        break;
    case HeadProp::None:
        break;
    }
}

Node HeroParts::Torso() const {
    const Vec3 t = _look.torsoSize;
    // Puts the underside at -ChestDrop whatever the height. A chest 0.5 high gets cy = 0.13 and
    // reaches from -0.12 to 0.38.
    const float cy = t[1] / 2 - ChestDrop;
    const float front = t[2] / 2;
    Node torso("Torso_" + _look.name);
    torso.Child(Node::Piece("ChestPlate", "cube", _primary, {0, cy, 0}, t));
    switch (_look.torso) {
    case TorsoProp::Cape:
        // Hangs from the shoulders and flares back, the part the camera behind sees most.
        torso.Child(Node::Piece("Cape", "cube", _secondary, {0, t[1] - ChestDrop - 0.36f, -front - 0.06f},
                                {t[0] * 0.9f, 0.74f, 0.05f}, {14, 0, 0}));
        break;
    case TorsoProp::Emblem:
        torso.Child(Node::Piece("Emblem", "cube", _accent, {0, cy + 0.05f, front + 0.01f},
                                {0.2f, 0.2f, 0.04f}, {0, 0, 45}));
        break;
    case TorsoProp::Core:
        // The quarter turn about x points the disc's flat side forward; its thin axis is y until
        // then.
        torso.Child(Node::Piece("Core", "cylinder", _glow, {0, cy + 0.05f, front + 0.01f},
                                {0.16f, 0.02f, 0.16f}, {90, 0, 0}));
        break;
    case TorsoProp::Collar:
        torso.Child(Node::Piece("Collar", "cube", _secondary, {0, t[1] - ChestDrop + 0.06f, -front + 0.04f},
                                {t[0] * 0.85f, 0.2f, 0.08f}, {-12, 0, 0}));
        break;
    case TorsoProp::Patch:
        torso.Child(Node::Piece("Patch", "cube", _accent, {0.12f, cy + 0.04f, front + 0.01f},
                                {0.22f, 0.2f, 0.04f}, {0, 0, 15}));
        break;
    case TorsoProp::None:
        break;
    }
    return torso;
}

Node HeroParts::Hand(int side) const {
    const float s = _look.handSize;
    const HandProp prop = side < 0 ? _look.leftHand : _look.rightHand;
    Node hand((side < 0 ? "LeftHand_" : "RightHand_") + _look.name);
    // The fist hangs below the hand bone, with its top face at the bone.
    hand.Child(Node::Piece("Fist", "cube", _secondary, {0, -s / 2, 0.01f}, {s, s, s}));
    // Distance from the bone to the fist's front face, counting its 0.01 forward shift. Held props
    // start from it, so they fit any handSize.
    const float palm = s / 2 + 0.01f;
    switch (prop) {
    case HandProp::Gauntlet:
        hand.Child(Node::Piece("Gauntlet", "cube", _accent, {0, 0.05f, 0}, {s + 0.07f, 0.16f, s + 0.07f}));
        break;
    case HandProp::GlowPalm:
        hand.Child(
            Node::Piece("Glow", "cube", _glow, {0, -s / 2, palm + 0.01f}, {s * 0.7f, s * 0.7f, 0.04f}));
        break;
    case HandProp::Shield:
        // Turned on its edge and pushed out along side, the shield ends up on the outer side of
        // either hand.
        hand.Child(Node::Piece("Shield", "cylinder", _accent, {side * (palm + 0.04f), -s / 2, 0.02f},
                               {0.56f, 0.03f, 0.56f}, {0, 0, 90}));
        break;
    case HandProp::Blade:
        hand.Child(Node::Piece("Hilt", "cube", _accent, {0, -s / 2, palm + 0.06f}, {0.07f, 0.07f, 0.14f}));
        // The hilt ends at palm + 0.13 and the blade starts there (0.56 - 0.43), so a change to
        // one length needs a new centre for the other.
        hand.Child(Node::Piece("Blade", "cube", _glow, {0, -s / 2, palm + 0.56f}, {0.05f, 0.05f, 0.86f}));
        break;
    case HandProp::Hammer:
        hand.Child(Node::Piece("Handle", "cube", _accent, {0, -s / 2, palm + 0.12f}, {0.05f, 0.05f, 0.26f}));
        // The head starts at palm + 0.23 and the handle ends at palm + 0.25, so they overlap by
        // 0.02 and no gap shows.
        hand.Child(
            Node::Piece("HammerHead", "cube", _primary, {0, -s / 2, palm + 0.3f}, {0.24f, 0.18f, 0.14f}));
        break;
    case HandProp::Claws:
        for (int i = -1; i <= 1; ++i) {
            // i runs from -1 to 1 to centre the row on the fist, and the + 1 makes the names Claw0
            // to Claw2.
            hand.Child(Node::Piece("Claw" + std::to_string(i + 1), "cone", _accent,
                                   {i * 0.065f, -s * 0.7f, palm + 0.06f}, {0.05f, 0.16f, 0.05f}, {90, 0, 0}));
        }
        break;
    case HandProp::Button:
        hand.Child(Node::Piece("Button", "cube", _accent, {side * (s / 2 + 0.01f), -s / 2, 0.01f},
                               {0.03f, 0.11f, 0.11f}, {45, 0, 0}));
        break;
    case HandProp::None:
        break;
    }
    return hand;
}

Node HeroParts::Legs() const {
    Node legs("Legs_" + _look.name);
    // The shorts have a fixed size, since the look carries none for the legs. The offsets of the
    // props below are therefore plain numbers that fit this block and must be changed with it.
    legs.Child(Node::Piece("Shorts", "cube", _secondary, {0, -0.02f, 0}, {0.5f, 0.26f, 0.34f}));
    switch (_look.legs) {
    case LegsProp::Belt:
        // Wider and deeper than the shorts by 0.03, so the belt stands out 0.015 on each side and
        // its faces don't coincide with theirs.
        legs.Child(Node::Piece("Belt", "cube", _accent, {0, 0.09f, 0}, {0.53f, 0.07f, 0.37f}));
        break;
    case LegsProp::Tassets:
        for (int side : {-1, 1}) {
            legs.Child(Node::Piece(side < 0 ? "LeftTasset" : "RightTasset", "cube", _accent,
                                   {side * 0.13f, -0.12f, 0.19f}, {0.18f, 0.22f, 0.04f}, {-10, 0, 0}));
        }
        break;
    case LegsProp::Pouches:
        for (int side : {-1, 1}) {
            legs.Child(Node::Piece(side < 0 ? "LeftPouch" : "RightPouch", "cube", _accent,
                                   {side * 0.28f, 0, 0.02f}, {0.1f, 0.14f, 0.16f}));
        }
        break;
    case LegsProp::Kilt:
        legs.Child(Node::Piece("Kilt", "cube", _primary, {0, -0.14f, 0}, {0.56f, 0.18f, 0.4f}));
        break;
    case LegsProp::Patch:
        legs.Child(
            Node::Piece("Patch", "cube", _accent, {-0.1f, 0, -0.18f}, {0.2f, 0.16f, 0.04f}, {0, 0, -12}));
        break;
    case LegsProp::None:
        break;
    }
    return legs;
}

} // namespace CharacterBaker
