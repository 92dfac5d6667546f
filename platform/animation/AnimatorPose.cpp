#include "platform/animation/AnimatorPose.h"

#include "platform/animation/AnimationSet.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Platform {

namespace {
Transform* FindDescendant(Transform& root, const std::string& name) {
    for (Transform* child : root.Children()) {
        if (child->GetSceneObject()->Name() == name) {
            return child;
        }
        if (Transform* found = FindDescendant(*child, name)) {
            return found;
        }
    }
    return nullptr;
}
} // namespace

std::vector<std::string> AnimatorPose::Bind(Transform& root, const AnimationSet& set) {
    std::vector<Ref<Transform>> bones;
    std::vector<Local> rest;
    std::vector<std::string> missing;
    for (const std::string& name : set.Bones()) {
        Transform* bone = FindDescendant(root, name);
        Local r;
        if (bone == nullptr) {
            missing.push_back(name);
        } else {
            r = {bone->LocalRotation(), bone->LocalPosition()};
            for (size_t i = 0; i < _bones.size(); ++i) {
                if (_bones[i].Get() == bone) {
                    r = _rest[i]; // still the rest pose, not the pose the old set left
                }
            }
        }
        bones.emplace_back(bone);
        rest.push_back(r);
    }
    _bones = std::move(bones);
    _rest = std::move(rest);
    _snapshot = _rest;
    _work = _rest;
    _second = _rest;
    return missing;
}

void AnimatorPose::Unbind() {
    _bones.clear();
    _rest.clear();
}

void AnimatorPose::Snapshot() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        if (Transform* bone = _bones[i].Get()) {
            _snapshot[i] = {bone->LocalRotation(), bone->LocalPosition()};
        }
    }
}

void AnimatorPose::Sample(const AnimatorController::WeightedMotion& motion, std::vector<Local>& out) const {
    out = _rest;
    const auto& tracks = motion.motion->clip->Tracks();
    const auto& bones = motion.motion->trackBones;
    for (size_t t = 0; t < tracks.size(); ++t) {
        Local& l = out[static_cast<size_t>(bones[t])];
        if (!tracks[t].rotation.empty()) {
            l.rotation = AnimationClip::SampleRotation(tracks[t].rotation, motion.clipTime);
        }
        if (!tracks[t].position.empty()) {
            l.position = AnimationClip::SamplePosition(tracks[t].position, motion.clipTime);
        }
    }
}

void AnimatorPose::Apply(const AnimatorController::WeightedMotion* motions, int count, float fadeWeight) {
    if (count <= 0 || _bones.empty()) {
        return;
    }
    Sample(motions[0], _work);
    if (count > 1 && motions[1].weight > 0) {
        Sample(motions[1], _second);
        float w = motions[1].weight;
        for (size_t i = 0; i < _work.size(); ++i) {
            _work[i].rotation = glm::slerp(_work[i].rotation, _second[i].rotation, w);
            _work[i].position = glm::mix(_work[i].position, _second[i].position, w);
        }
    }
    bool fading = fadeWeight < 1;
    for (size_t i = 0; i < _bones.size(); ++i) {
        Transform* bone = _bones[i].Get();
        if (bone == nullptr) {
            continue;
        }
        Local l = _work[i];
        if (fading) {
            l.rotation = glm::slerp(_snapshot[i].rotation, l.rotation, fadeWeight);
            l.position = glm::mix(_snapshot[i].position, l.position, fadeWeight);
        }
        // Writing only what moved spares the children their dirty marks.
        if (bone->LocalRotation() != l.rotation) {
            bone->SetLocalRotation(l.rotation);
        }
        if (bone->LocalPosition() != l.position) {
            bone->SetLocalPosition(l.position);
        }
    }
}

} // namespace Platform
