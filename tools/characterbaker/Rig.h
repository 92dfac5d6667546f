#pragma once

#include "tools/characterbaker/Node.h"

#include <string>
#include <vector>

namespace CharacterBaker {

// Lengths of the humanoid rig, in metres. Bones hang straight down in the bind pose;
// the character faces +z and its left is -x.
struct Proportions {
    float hipsHeight = 0.78f;
    float spine = 0.12f;     // hips to spine
    float chest = 0.22f;     // spine to chest
    float neck = 0.30f;      // chest to neck
    float head = 0.06f;      // neck to head
    float shoulderX = 0.36f; // chest to upper arm, sideways
    float shoulderY = 0.22f; // chest to upper arm, up
    float upperArm = 0.28f;
    float lowerArm = 0.26f;
    float hipX = 0.15f;
    float upperLeg = 0.33f;
    float lowerLeg = 0.30f;
};

// The one rig every character shares: bone scene objects named and nested as the
// animation content expects, so one clip format drives the hero and the enemy.
class Rig {
public:
    static const std::vector<std::string>& BoneNames();
    // The path from the rig root ("Hips") to `bone`, e.g. "Spine/Chest/Neck/Head"; "" for Hips.
    static std::string PathOf(const std::string& bone);
    static std::string ParentOf(const std::string& bone);
    // The bone tree in its bind pose, rooted at "Hips".
    static Node Build(const Proportions& p);
    // The bone's node inside a tree made by Build.
    static Node& Bone(Node& hips, const std::string& bone);
};

} // namespace CharacterBaker
