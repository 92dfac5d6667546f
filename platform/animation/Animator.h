#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorFramePool.h"
#include "platform/animation/AnimatorIk.h"
#include "platform/animation/AnimatorPose.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/reflect/MethodBinder.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class AnimationSet;
class IAnimatorIk;

// Plays an animation set on the bones below its object. It runs in the frame's
// animation phase (after the updates and routines, before the late updates): the
// state machine advances, the pose is sampled onto the bones, then the IK hooks of
// the components beside it run and its goals are solved. A disabled animator leaves
// the bones where they are.
class Animator : public Behaviour {
public:
    static constexpr std::string_view ContentName = "Animator";
    static void Bind(MethodBinder<Animator>& bind);
    // Cross-fade into a set switched at run time.
    static constexpr float SwitchFadeSeconds = 0.25f;

    Animator() = default;
    ~Animator() override;

    void Reflect(Fields& f) override;

    const std::shared_ptr<AnimationSet>& GetAnimationSet() const { return _frame->set; }
    // The new set starts in its default state, cross-fading from the current pose
    // (at once when nothing played yet).
    void SetAnimationSet(std::shared_ptr<AnimationSet> set, float fadeSeconds = SwitchFadeSeconds);
    // Loads the set through the asset library; on failure logs why, keeps the current
    // set and returns false.
    bool SetSet(const std::string& path);

    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;

    // Empty before the animator first ran with a set.
    const std::string& CurrentStateName() const { return _frame->controller.CurrentStateName(); }
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    float NormalizedTime() const;
    bool IsInTransition() const { return _frame->controller.InFade(); }

    // IK goals, read by the solve after each sampled pose; set them from an IAnimatorIk hook.
    // Any of them wakes a held pose: the goals move it on its next write.
    void SetIkPosition(IkGoal goal, const glm::vec3& position) {
        Wake();
        _ik.SetPosition(goal, position);
        _frame->poseHeld = false;
    }
    void SetIkRotation(IkGoal goal, const glm::quat& rotation) {
        Wake();
        _ik.SetRotation(goal, rotation);
        _frame->poseHeld = false;
    }
    void SetIkPositionWeight(IkGoal goal, float weight) {
        Wake();
        _ik.SetPositionWeight(goal, weight);
        _frame->poseHeld = false;
    }
    void SetIkRotationWeight(IkGoal goal, float weight) {
        Wake();
        _ik.SetRotationWeight(goal, weight);
        _frame->poseHeld = false;
    }
    void SetLookAtPosition(const glm::vec3& position) {
        Wake();
        _ik.SetLookAtPosition(position);
        _frame->poseHeld = false;
    }
    void SetLookAtWeight(float weight) {
        Wake();
        _ik.SetLookAtWeight(weight);
        _frame->poseHeld = false;
    }
    const AnimatorIk& Ik() const { return _ik; }

    bool UnscaledTime() const { return _frame->unscaledTime; }
    void SetUnscaledTime(bool unscaled) {
        Wake(); // its time so far ran on the clock it had
        _frame->unscaledTime = unscaled;
    }
    bool CullOffscreen() const { return _frame->cullOffscreen; }
    void SetCullOffscreen(bool cull) { _frame->cullOffscreen = cull; }

    // The name of each clip event the playing state passes.
    Event<const std::string&> OnClipEvent;

    // One frame of the animation phase: `seconds` of this animator's clock, and whether
    // to write the pose this frame (the animation system lowers the rate of far and
    // unseen animators; their time still runs).
    void Step(float seconds, bool sample);
    // Bones written by the last Step (0 when it did not sample).
    size_t BonesWritten() const { return _frame->bonesWritten; }
    // Whether the pose on the bones is the last the playing state can give, so the
    // animation phase leaves it alone until something changes (see AnimatorFrameData).
    bool PoseHeld() const { return _frame->poseHeld; }

    // Posing the character for a picture (far characters' pictures are taken in a few
    // poses of a cycle): the bones' local poses to put back afterwards, and the pose of
    // the named state at a normalised time, written without moving the state machine or
    // running IK. A blended state shows its last motion (the fastest). False when the set
    // has no such state or nothing is bound.
    std::vector<Transform::LocalPose> SaveBones() const;
    void RestoreBones(const std::vector<Transform::LocalPose>& poses);
    bool PoseState(const std::string& state, float normalizedTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    // The parts of Step: the state machine (false when there is no set to pose), the
    // pose a fade that began starts from (which the system may take a little later, before
    // anything else can move the bones), and the pose with its IK.
    static bool Advance(AnimatorFrameData& frame, float seconds);
    void StartFade();
    // The sampling of the pose alone, which reads no transform and may run beside other
    // animators' samplings; false when the write will not need it (nothing to sample, or
    // a held pose already written), and it then samples for itself if it must.
    bool SamplePose(Transform::LocalPose* out) const;
    // `sampled`, when given, is this frame's SamplePose; it is sampled afresh if the bones
    // were bound anew since.
    void WritePose(std::span<const Transform::LocalPose> sampled = {});
    void BindBones();
    // A sleeping animator (see AnimationSystem) takes up its state machine again, its
    // time brought up to date: before anything that may change what it does.
    void Wake() {
        if (_frame->asleep) {
            WakeInSystem();
        }
    }
    void WakeInSystem();
    void RunIk();
    void FindIkHooks();

    // The state machine and what the animation phase reads every frame live in the
    // pool's dense blocks; the rest here is touched only when a pose is written.
    AnimatorFramePool::Handle _frame = AnimatorFramePool::Shared().Take(this);
    AnimatorPose _pose;
    AnimatorIk _ik;
    float _pendingFade = 0;
    std::vector<IAnimatorIk*> _ikHooks;
    size_t _componentsSeen = 0;
    // IAnimatorIk::Generation() when the hooks were last looked for.
    uint64_t _hooksGeneration = static_cast<uint64_t>(-1);
    // The animation system's place for it, read only as animators come and go.
    size_t _systemIndex = static_cast<size_t>(-1);
};

} // namespace Platform
