#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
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

    // Takes the bones' current local pose as the start of a cross-fade. `root` is the one
    // the bones were bound below.
    void Snapshot(const Transform& root);
    // Samples the motions, blends from the snapshot by `fadeWeight` (1 = no fade) and
    // writes the bones whose pose changed. `root` is the one the bones were bound below.
    void Apply(const Transform& root, const AnimatorController::WeightedMotion* motions, int count,
               float fadeWeight);
    // The two halves of Apply, for a horde sampled side by side and written in order:
    // sampling fills `out` (BoneCount() poses) and reads no transform, so animators may
    // sample on several threads at once; Write then writes those poses as Apply would.
    void SampleInto(const AnimatorController::WeightedMotion* motions, int count, float fadeWeight,
                    Transform::LocalPose* out) const;
    void Write(const Transform& root, const Transform::LocalPose* poses, float fadeWeight);

    // Asks the memory for the bones ahead of a write (a horde's bones are rarely cached),
    // and before that for the table they are found through.
    void Prefetch() const;
    void PrefetchTable() const;

    size_t BoneCount() const { return _bones.size(); }
    // Null where the bone is missing or was destroyed.
    Transform* Bone(size_t i) const { return _bones[i].Get(); }

private:
    using Local = Transform::LocalPose;
    void Sample(const AnimatorController::WeightedMotion& motion, Local* out) const;
    // The bones to write, as plain pointers: looked up once and trusted for as long as no
    // transform leaves the subtree below the root, so a frame's write asks the handle
    // table nothing.
    Transform* const* Resolved(const Transform& root);

    std::vector<Ref<Transform>> _bones; // per bone of the set; empty where missing
    // Rest poses are shared between animators whose rests are equal: a horde made from one
    // prefab reads one table, which stays cached, instead of one each.
    std::shared_ptr<const std::vector<Local>> _rest;
    std::vector<Local> _snapshot;      // during a fade only
    std::vector<Transform*> _resolved; // null where missing or destroyed
    const Transform* _resolvedRoot = nullptr;
    uint64_t _resolvedDepartures = 0;
    // A bone moved out from below the root could be destroyed unseen: it is looked up
    // every time instead.
    bool _resolvedTrusted = false;
};

} // namespace Platform
