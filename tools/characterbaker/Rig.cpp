/*
 * Describes the skeleton as a table of bones and parents, from which the names, the paths and the
 * node tree all follow. Build starts with the hips and hangs each further bone under its parent,
 * finding that parent by the same path lookup that callers later use to reach a bone. A bone added
 * to the table also needs a bind position, or Build throws.
 */
#include "tools/characterbaker/Rig.h"

#include <map>
#include <stdexcept>

namespace CharacterBaker {

namespace {
struct BoneSpec {
    const char* name;
    const char* parent;
};
// Parents before children, as the tree is built in this order.
constexpr BoneSpec Bones[] = {
    {"Hips", ""},
    {"Spine", "Hips"},
    {"Chest", "Spine"},
    {"Neck", "Chest"},
    {"Head", "Neck"},
    {"LeftUpperArm", "Chest"},
    {"LeftLowerArm", "LeftUpperArm"},
    {"LeftHand", "LeftLowerArm"},
    {"RightUpperArm", "Chest"},
    {"RightLowerArm", "RightUpperArm"},
    {"RightHand", "RightLowerArm"},
    {"LeftUpperLeg", "Hips"},
    {"LeftLowerLeg", "LeftUpperLeg"},
    {"LeftFoot", "LeftLowerLeg"},
    {"RightUpperLeg", "Hips"},
    {"RightLowerLeg", "RightUpperLeg"},
    {"RightFoot", "RightLowerLeg"},
};

// Positions are relative to the parent bone, so heights add up: with the default lengths a foot
// sits at 0.78 - 0.05 - 0.33 - 0.30 = 0.10. Left and right differ only in the sign of x at the
// shoulder and the hip.
Vec3 BindPosition(const std::string& bone, const Proportions& p) {
    const std::map<std::string, Vec3> positions{
        {"Hips", {0, p.hipsHeight, 0}},
        {"Spine", {0, p.spine, 0}},
        {"Chest", {0, p.chest, 0}},
        {"Neck", {0, p.neck, 0}},
        {"Head", {0, p.head, 0}},
        {"LeftUpperArm", {-p.shoulderX, p.shoulderY, 0}},
        {"LeftLowerArm", {0, -p.upperArm, 0}},
        {"LeftHand", {0, -p.lowerArm, 0}},
        {"RightUpperArm", {p.shoulderX, p.shoulderY, 0}},
        {"RightLowerArm", {0, -p.upperArm, 0}},
        {"RightHand", {0, -p.lowerArm, 0}},
        {"LeftUpperLeg", {-p.hipX, -0.05f, 0}},
        {"LeftLowerLeg", {0, -p.upperLeg, 0}},
        {"LeftFoot", {0, -p.lowerLeg, 0}},
        {"RightUpperLeg", {p.hipX, -0.05f, 0}},
        {"RightLowerLeg", {0, -p.upperLeg, 0}},
        {"RightFoot", {0, -p.lowerLeg, 0}},
    };
    return positions.at(bone);
}
} // namespace

const std::vector<std::string>& Rig::BoneNames() {
    // Filled on the first call and kept, so the returned reference stays valid afterwards.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const BoneSpec& b : Bones) {
            out.emplace_back(b.name);
        }
        return out;
    }();
    return names;
}

std::string Rig::ParentOf(const std::string& bone) {
    for (const BoneSpec& b : Bones) {
        if (bone == b.name) {
            return b.parent;
        }
    }
    throw std::invalid_argument("no bone named " + bone);
}

// Climbs to the root, then joins the names on the way back. For Neck the hips give "", then come
// "Spine", "Spine/Chest" and "Spine/Chest/Neck". An unknown bone throws in ParentOf.
std::string Rig::PathOf(const std::string& bone) {
    std::string parent = ParentOf(bone);
    if (parent.empty()) {
        return "";
    }
    std::string above = PathOf(parent);
    return above.empty() ? bone : above + "/" + bone;
}

Node Rig::Build(const Proportions& p) {
    Node hips("Hips");
    hips.Position(BindPosition("Hips", p));
    for (const BoneSpec& b : Bones) {
        if (std::string(b.parent).empty()) {
            continue;
        }
        Node bone(b.name);
        bone.Position(BindPosition(b.name, p));
        // The parent is looked up afresh for each bone and must already hang in the tree, or Bone
        // throws; listing a child before its parent would stop the build here.
        Bone(hips, b.parent).Child(std::move(bone));
    }
    return hips;
}

Node& Rig::Bone(Node& hips, const std::string& bone) {
    std::string path = PathOf(bone);
    if (path.empty()) {
        return hips;
    }
    Node* n = hips.Find(path);
    if (n == nullptr) {
        throw std::invalid_argument("the rig has no bone at " + path);
    }
    return *n;
}

} // namespace CharacterBaker
