/*
 * Turns the bones of an already posed skeleton toward weighted goals for hands, feet and gaze,
 * finding the bones by name below a root. The setters store clamped weights and refresh one flag
 * that tells whether any goal has weight. Solve notes each bone's local rotation before turning
 * it, and Restore puts those rotations back and empties the list.
 */
#include "platform/animation/AnimatorIk.h"

#include "platform/animation/LookAtIk.h"
#include "platform/animation/TwoBoneIk.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
float Weight(float w) {
    // NaN would slip through the clamp, so anything not finite counts as 0; 1.7 becomes 1.
    return std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f;
}

// Depth first, so the first match in child order wins; the root itself is not tested.
Transform* FindBone(Transform& root, const char* name) {
    for (Transform* child : root.Children()) {
        if (child->GetSceneObject()->Name() == name) {
            return child;
        }
        if (Transform* found = FindBone(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

struct Limb {
    const char* upper;
    const char* lower;
    const char* end;
    float bend; // along the character's forward: knees bend forward, elbows back
};
// Solve pairs entry i with _goals[i], so the two must keep the same order.
constexpr std::array<Limb, 4> Limbs{{{"LeftUpperLeg", "LeftLowerLeg", "LeftFoot", 1},
                                     {"RightUpperLeg", "RightLowerLeg", "RightFoot", 1},
                                     {"LeftUpperArm", "LeftLowerArm", "LeftHand", -1},
                                     {"RightUpperArm", "RightLowerArm", "RightHand", -1}}};
} // namespace

void AnimatorIk::SetPositionWeight(IkGoal goal, float weight) {
    At(goal).positionWeight = Weight(weight);
    Reweigh();
}
void AnimatorIk::SetRotationWeight(IkGoal goal, float weight) {
    At(goal).rotationWeight = Weight(weight);
    Reweigh();
}
void AnimatorIk::SetLookAtWeight(float weight) {
    _lookAtWeight = Weight(weight);
    Reweigh();
}

void AnimatorIk::Reweigh() {
    // Worked out from all the weights, as one dropping to 0 says nothing of the others.
    _weighted = _lookAtWeight > 0 || std::any_of(_goals.begin(), _goals.end(), [](const Goal& g) {
                    return g.positionWeight > 0 || g.rotationWeight > 0;
                });
}

void AnimatorIk::Remember(Transform* bone) {
    if (bone != nullptr) {
        _moved.push_back({Ref<Transform>(bone), bone->LocalRotation()});
    }
}

void AnimatorIk::Restore() {
    // Last moved first, so a bone remembered twice ends as it was before the first move.
    for (auto it = _moved.rbegin(); it != _moved.rend(); ++it) {
        // A bone may be gone since it was remembered; the rest are still put back.
        if (Transform* bone = it->bone.Get()) {
            bone->SetLocalRotation(it->localRotation);
        }
    }
    _moved.clear();
}

void AnimatorIk::Solve(Transform& root) {
    for (size_t i = 0; i < Limbs.size(); ++i) {
        const Goal& g = _goals[i];
        if (g.positionWeight <= 0 && g.rotationWeight <= 0) {
            continue;
        }
        Transform* upper = FindBone(root, Limbs[i].upper);
        // Each bone is sought below the one before, and a limb missing any of the three is skipped
        // before anything is remembered or turned.
        Transform* lower = upper ? FindBone(*upper, Limbs[i].lower) : nullptr;
        Transform* end = lower ? FindBone(*lower, Limbs[i].end) : nullptr;
        if (end == nullptr) {
            continue;
        }
        Remember(upper);
        Remember(lower);
        Remember(end);
        TwoBoneIk::Solve(*upper, *lower, *end, g.position, g.positionWeight, root.Forward() * Limbs[i].bend);
        if (g.rotationWeight > 0) {
            // After the bend, which carries the end bone along; a weight of 0.25 turns it a
            // quarter of the way from there to the goal.
            end->SetRotation(Rotation::Slerp(end->Rotation(), g.rotation, g.rotationWeight));
        }
    }
    if (_lookAtWeight > 0) {
        if (Transform* head = FindBone(root, "Head")) {
            // The neck is optional: without one, Remember ignores the null and the solve gets the
            // head alone.
            Transform* neck = FindBone(root, "Neck");
            Remember(neck);
            Remember(head);
            LookAtIk::Solve(neck, *head, _lookAt, _lookAtWeight);
        }
    }
}

} // namespace Platform
