#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Platform {

class AnimationSet;

// The bones one animator drives and the work of turning a controller's motions into
// their local poses. A bone keeps its rest pose (as found when first bound) where the
// playing clip has no track for it.
class AnimatorPose {
public:
    // Finds the set's bones by name among the descendants of `root`, keeping the rest
    // pose of bones bound before. Returns the names of the bones that are missing.
    std::vector<std::string> Bind(Transform& root, const AnimationSet& set);
    void Unbind();

    // Takes the bones' current local pose as the start of a cross-fade.
    void Snapshot();
    // Samples the motions, blends from the snapshot by `fadeWeight` (1 = no fade) and
    // writes the bones whose pose changed.
    void Apply(const AnimatorController::WeightedMotion* motions, int count, float fadeWeight);

    size_t BoneCount() const { return _bones.size(); }
    // Null where the bone is missing or was destroyed.
    Transform* Bone(size_t i) const { return _bones[i].Get(); }

private:
    struct Local {
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 position{0};
    };
    void Sample(const AnimatorController::WeightedMotion& motion, std::vector<Local>& out) const;

    std::vector<Ref<Transform>> _bones; // per bone of the set; empty where missing
    std::vector<Local> _rest;
    std::vector<Local> _snapshot;
    std::vector<Local> _work;
    std::vector<Local> _second;
};

} // namespace Platform
