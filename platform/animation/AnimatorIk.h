#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Platform {

enum class IkGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// The IK goals of one animator (world positions and rotations, each with a weight kept
// until changed) and their solve on the rig's limbs after a pose is sampled.
class AnimatorIk {
public:
    void SetPosition(IkGoal goal, const glm::vec3& position) { At(goal).position = position; }
    void SetRotation(IkGoal goal, const glm::quat& rotation) { At(goal).rotation = rotation; }
    // Weights are clamped to [0, 1].
    void SetPositionWeight(IkGoal goal, float weight);
    void SetRotationWeight(IkGoal goal, float weight);
    glm::vec3 Position(IkGoal goal) const { return At(goal).position; }
    glm::quat Rotation(IkGoal goal) const { return At(goal).rotation; }
    float PositionWeight(IkGoal goal) const { return At(goal).positionWeight; }
    float RotationWeight(IkGoal goal) const { return At(goal).rotationWeight; }

    void SetLookAtPosition(const glm::vec3& position) { _lookAt = position; }
    void SetLookAtWeight(float weight);
    float LookAtWeight() const { return _lookAtWeight; }

    // Any weight above 0.
    bool Active() const { return _weighted; }
    // Finds the limbs under `root` by the rig's bone names and moves them toward the
    // goals, remembering the pose it changed.
    void Solve(Transform& root);
    // Puts the bones the last solve moved back as they were sampled, so goals never
    // pile up on bones the next pose does not write.
    void Restore();
    bool HasMovedBones() const { return !_moved.empty(); }

private:
    struct Goal {
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    Goal& At(IkGoal g) { return _goals[static_cast<size_t>(g)]; }
    const Goal& At(IkGoal g) const { return _goals[static_cast<size_t>(g)]; }

    void Remember(Transform* bone);

    // Whether any weight is above 0, kept as they are set: every pose write asks, and
    // the goals span three cache lines.
    void Reweigh();

    struct Moved {
        Ref<Transform> bone;
        glm::quat localRotation;
    };
    // What each write reads comes first; the goals only while some weight is set.
    std::vector<Moved> _moved;
    bool _weighted = false;
    float _lookAtWeight = 0;
    glm::vec3 _lookAt{0};
    std::array<Goal, 4> _goals{};
};

} // namespace Platform
