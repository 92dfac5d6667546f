/*
 * Hangs a box on each limb bone of a character, sized from its proportions, plus one at the waist.
 * The bones must already exist under the hips, since they are looked up by name.
 */
#include "tools/characterbaker/Body.h"

namespace CharacterBaker {

void Body::AddLimbs(Node& hips, const Proportions& p, const BodyColours& c) {
    const float w = c.limbWidth;
    Rig::Bone(hips, "Spine").Child(Node::Piece("Waist", "cube", c.waist, {0, 0.06f, 0}, {0.46f, 0.2f, 0.3f}));
    for (const char* side : {"Left", "Right"}) {
        const std::string s = side;
        // Centred half a length below the bone, the box runs from this joint to the next. The
        // extra 0.06 makes it overlap by 0.03 at each end, hiding the joint.
        Rig::Bone(hips, s + "UpperArm")
            .Child(Node::Piece("UpperArmSegment", "cube", c.limbs, {0, -p.upperArm / 2, 0},
                               {w, p.upperArm + 0.06f, w}));
        Rig::Bone(hips, s + "LowerArm")
            .Child(Node::Piece("LowerArmSegment", "cube", c.limbs, {0, -p.lowerArm / 2, 0},
                               {w * 0.85f, p.lowerArm, w * 0.85f}));
        Rig::Bone(hips, s + "UpperLeg")
            .Child(Node::Piece("UpperLegSegment", "cube", c.limbs, {0, -p.upperLeg / 2, 0},
                               {w * 1.2f, p.upperLeg + 0.04f, w * 1.2f}));
        Rig::Bone(hips, s + "LowerLeg")
            .Child(Node::Piece("LowerLegSegment", "cube", c.limbs, {0, -p.lowerLeg / 2, 0},
                               {w * 1.05f, p.lowerLeg, w * 1.05f}));
        Rig::Bone(hips, s + "Foot")
            .Child(Node::Piece("Boot", "cube", c.feet, {0, -0.03f, 0.05f}, {w * 1.3f, 0.14f, 0.3f}));
    }
}

} // namespace CharacterBaker
