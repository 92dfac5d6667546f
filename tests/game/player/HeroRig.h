#pragma once

// A small hero for the animation tests: the rig's bones under a "Model" with an
// animator playing a one-state set that reads "Speed", beside the hero's mover.

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSet.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"

#include <memory>
#include <string>
#include <vector>

namespace HeroRig {

inline Platform::Transform* Bone(const std::string& name, Platform::Transform* parent, glm::vec3 position) {
    Platform::SceneObject* o = Platform::SceneObject::Create(name, parent);
    o->GetTransform()->SetLocalPosition(position);
    return o->GetTransform();
}

// Hips to feet and hands, limbs 0.45 m long, facing +z.
inline void AddBones(Platform::Transform* model) {
    Platform::Transform* hips = Bone("Hips", model, {0, 1, 0});
    Platform::Transform* chest = Bone("Chest", Bone("Spine", hips, {0, 0.15f, 0}), {0, 0.2f, 0});
    Bone("Head", Bone("Neck", chest, {0, 0.25f, 0}), {0, 0.1f, 0});
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "Left" : "Right";
        Platform::Transform* arm = Bone(s + "UpperArm", chest, {0.2f * side, 0.2f, 0});
        Bone(s + "Hand", Bone(s + "LowerArm", arm, {0, -0.3f, 0}), {0, -0.3f, 0});
        Platform::Transform* leg = Bone(s + "UpperLeg", hips, {0.1f * side, -0.05f, 0});
        Bone(s + "Foot", Bone(s + "LowerLeg", leg, {0, -0.45f, 0}), {0, -0.45f, 0});
    }
}

// A looping set with the "Speed" parameter, named so tests can tell sets apart.
inline std::shared_ptr<Platform::AnimationSet> Set(const std::string& name) {
    Platform::AnimationClip::Track track;
    track.bone = "Hips";
    track.rotation = {{0, Platform::Rotation::Euler(0, 0, 0)}, {1, Platform::Rotation::Euler(10, 0, 0)}};
    auto clip = std::make_shared<Platform::AnimationClip>(name + "Clip", 1.0f, true,
                                                          std::vector<Platform::AnimationClip::Track>{track},
                                                          std::vector<Platform::AnimationClip::ClipEvent>{});
    Platform::AnimationSet::State state;
    state.name = "Locomotion";
    state.motions.push_back({clip, "", 0, {}});
    return std::make_shared<Platform::AnimationSet>(
        name,
        std::vector<Platform::AnimationSet::Parameter>{{"Speed", Platform::AnimatorParameterType::Float, 0}},
        std::vector<Platform::AnimationSet::State>{state}, std::vector<Platform::AnimationSet::Transition>{},
        0);
}

} // namespace HeroRig
