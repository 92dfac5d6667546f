/*
 * Turns a rig into a ragdoll by walking a table of bodies: each named bone gets a layer, a rigid
 * body, a box collider and, except for the hips, a joint to the body it hangs from. The tree has
 * to be built by Rig::Build first, because bones are looked up in it by path and a missing one
 * throws.
 */
#include "tools/characterbaker/Ragdoll.h"

namespace CharacterBaker {

namespace {
struct BodySpec {
    const char* bone;
    // This need not be the bone's direct parent in the rig: the chest hangs from the hips although
    // the spine, which has no body, lies between them.
    const char* parent; // the body it hangs from; "" for the root of the ragdoll
    float mass;
    Vec3 center;
    Vec3 size;
    float swing;
    // Applied both ways: 15 lets the joint twist from -15 to 15.
    float twist;
};

nlohmann::json Array(Vec3 v) {
    return {v[0], v[1], v[2]};
}
} // namespace

void Ragdoll::Add(Node& hips, const Proportions& p) {
    // Limb boxes are centred half a bone length below their joint, so an upper arm of 0.28 gets a
    // box from 0 down to -0.28, where the lower arm begins.
    const BodySpec bodies[] = {
        {"Hips", "", 3, {0, 0, 0}, {0.5f, 0.26f, 0.34f}, 0, 0},
        {"Chest", "Hips", 3, {0, 0.13f, 0}, {0.56f, 0.5f, 0.36f}, 25, 15},
        {"Head", "Chest", 1.5f, {0, 0.28f, 0.02f}, {0.5f, 0.5f, 0.5f}, 40, 30},
        {"LeftUpperArm", "Chest", 1, {0, -p.upperArm / 2, 0}, {0.15f, p.upperArm, 0.15f}, 80, 30},
        {"LeftLowerArm", "LeftUpperArm", 0.8f, {0, -p.lowerArm / 2, 0}, {0.13f, p.lowerArm, 0.13f}, 70, 10},
        {"RightUpperArm", "Chest", 1, {0, -p.upperArm / 2, 0}, {0.15f, p.upperArm, 0.15f}, 80, 30},
        {"RightLowerArm", "RightUpperArm", 0.8f, {0, -p.lowerArm / 2, 0}, {0.13f, p.lowerArm, 0.13f}, 70, 10},
        {"LeftUpperLeg", "Hips", 1.5f, {0, -p.upperLeg / 2, 0}, {0.18f, p.upperLeg, 0.18f}, 60, 20},
        {"LeftLowerLeg", "LeftUpperLeg", 1, {0, -p.lowerLeg / 2, 0}, {0.16f, p.lowerLeg, 0.16f}, 70, 10},
        {"RightUpperLeg", "Hips", 1.5f, {0, -p.upperLeg / 2, 0}, {0.18f, p.upperLeg, 0.18f}, 60, 20},
        {"RightLowerLeg", "RightUpperLeg", 1, {0, -p.lowerLeg / 2, 0}, {0.16f, p.lowerLeg, 0.16f}, 70, 10},
    };
    for (const BodySpec& b : bodies) {
        Node& bone = Rig::Bone(hips, b.bone);
        bone.Layer(Layer);
        bone.Component({{"type", "Rigidbody"}, {"mass", b.mass}, {"isKinematic", true}});
        bone.Component({{"type", "BoxCollider"},
                        {"enabled", false},
                        {"center", Array(b.center)},
                        {"size", Array(b.size)}});
        if (std::string(b.parent).empty()) {
            continue;
        }
        // The path of the hips is empty, so the chest connects to "@Hips" with no trailing slash,
        // while the head connects to "@Hips/Spine/Chest".
        std::string parentPath = Rig::PathOf(b.parent);
        bone.Component({{"type", "CharacterJoint"},
                        {"connectedBody", "@Hips" + (parentPath.empty() ? "" : "/" + parentPath)},
                        {"axis", {0, 1, 0}},
                        {"swingLimit", b.swing},
                        {"lowTwistLimit", -b.twist},
                        {"highTwistLimit", b.twist}});
    }
}

} // namespace CharacterBaker
