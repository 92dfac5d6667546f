/*
 * Plays an animation set on the bones below one object: the controller in the frame data moves
 * time and state, and the pose writes the result to the transforms. Enabling adds the animator to
 * the system and disabling takes it out; Step runs one update by hand, through Advance, StartFade
 * and WritePose in that order. Binding gives the pose and the controller the same set, and a set
 * changed elsewhere is noticed by comparing the two. The poseHeld flag links these parts: a write
 * sets it once the pose has settled, and a new set or state clears it.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSet.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/IAnimatorIk.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <tuple>

namespace Platform {

namespace {
// A horde shares one prefab: a bone it lacks is reported once, not once per enemy.
bool FirstMissingBoneReport(const std::string& set, const std::string& object, const std::string& bone) {
    // Shared by all animators, hence the lock. The key includes the object's name, so two objects
    // named alike report a bone once between them, while differently named ones each report it.
    static std::mutex lock;
    static std::set<std::tuple<std::string, std::string, std::string>> reported;
    std::lock_guard<std::mutex> guard(lock);
    return reported.emplace(set, object, bone).second;
}
} // namespace

// Existing is asked rather than Get, so teardown neither makes a new system nor throws out of a
// destructor when no host runs.
Animator::~Animator() {
    if (AnimationSystem* system = AnimationSystem::Existing()) {
        system->Remove(this);
    }
}

// Only the frame data changes here. A new set is bound later, by Awake or by the next Advance.
void Animator::Reflect(Fields& f) {
    f("set", _frame->set);
    f("unscaledTime", _frame->unscaledTime);
    f("cullOffscreen", _frame->cullOffscreen);
}

void Animator::Bind(MethodBinder<Animator>& bind) {
    bind("SetTrigger", &Animator::SetTrigger);
    bind("ResetTrigger", &Animator::ResetTrigger);
    bind("SetBool", &Animator::SetBool);
    bind("SetFloat", &Animator::SetFloat);
    bind("SetInteger", &Animator::SetInteger);
    bind("SetSet", &Animator::SetSet);
}

void Animator::Awake() {
    // A set given before this call is already bound, and binding it again would hand it to the
    // controller a second time.
    if (_frame->set != _frame->controller.Set()) {
        BindBones();
    }
}

void Animator::OnEnable() {
    AnimationSystem::Get().Add(this);
}

void Animator::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Existing()) {
        system->Remove(this);
    }
}

float Animator::NormalizedTime() const {
    // A sleeper's controller lags behind by the steps it missed. Reading the time takes those
    // steps but leaves it asleep.
    if (_frame->asleep) {
        AnimationSystem::_instance->CatchUp(*_frame);
    }
    return _frame->controller.NormalizedTime();
}

void Animator::WakeInSystem() {
    // Only the system's own animators sleep, and it wakes them all before it goes.
    AnimationSystem::_instance->Wake(*_frame);
}

void Animator::SetAnimationSet(std::shared_ptr<AnimationSet> set, float fadeSeconds) {
    // Waking comes first so that the missed steps are taken with the old set, not the new one.
    Wake();
    _frame->set = std::move(set);
    _pendingFade = fadeSeconds;
    // At once, so parameters set right after reach the new set.
    BindBones();
}

bool Animator::SetSet(const std::string& path) {
    try {
        auto set = AssetLibrary::Load<AnimationSet>(path);
        // A null result joins the failed loads in the handler below, before the current set has
        // been touched.
        if (!set) {
            throw std::runtime_error("'" + path + "' is not an animation set");
        }
        SetAnimationSet(std::move(set));
        return true;
    } catch (const std::exception& ex) {
        Log::Error("Animator on '" + Name() + "' keeps its animation set: " + ex.what());
        return false;
    }
}

// As in the other setters, waking before the change lets the missed steps run with the old values.
void Animator::SetFloat(const std::string& name, float value) {
    Wake();
    _frame->controller.Parameters().SetFloat(name, value);
}
void Animator::SetInteger(const std::string& name, int value) {
    Wake();
    _frame->controller.Parameters().SetInteger(name, value);
}
void Animator::SetBool(const std::string& name, bool value) {
    Wake();
    _frame->controller.Parameters().SetBool(name, value);
}
void Animator::SetTrigger(const std::string& name) {
    Wake();
    _frame->controller.Parameters().SetTrigger(name);
}
void Animator::ResetTrigger(const std::string& name) {
    Wake();
    _frame->controller.Parameters().ResetTrigger(name);
}
// The getters need no catching up: the steps a sleeper misses move its time, not its parameters.
float Animator::GetFloat(const std::string& name) const {
    return _frame->controller.Parameters().GetFloat(name);
}
int Animator::GetInteger(const std::string& name) const {
    return _frame->controller.Parameters().GetInteger(name);
}
bool Animator::GetBool(const std::string& name) const {
    return _frame->controller.Parameters().GetBool(name);
}

void Animator::BindBones() {
    if (!_frame->set) {
        _pose.Unbind();
        _frame->controller.SetSet(nullptr, 0);
        return;
    }
    // The bones still hold the old set's pose: the fade starts from it (see Step).
    bool fade = _frame->controller.Set() && _pendingFade > 0;
    for (const std::string& bone : _pose.Bind(*GetTransform(), *_frame->set)) {
        if (FirstMissingBoneReport(_frame->set->AssetPath(), Name(), bone)) {
            Log::Warning("Animator on '" + Name() + "': the animation set '" + _frame->set->Name() +
                         "' moves a bone '" + bone + "' that is not below it; its tracks are ignored");
        }
    }
    // The fade was decided before this call replaces the controller's set. With 0.2 pending, a
    // change from an older set passes 0.2, while a first set has nothing to fade from and passes
    // 0.
    _frame->controller.SetSet(_frame->set, fade ? _pendingFade : 0.0f);
    // The new set's pose must be written even if the old one was held.
    _frame->poseHeld = false;
}

void Animator::FindIkHooks() {
    // The generation covers hooks on every object, so while it stands still the component list
    // need not be looked at.
    uint64_t generation = IAnimatorIk::Generation();
    if (generation == _hooksGeneration) {
        return;
    }
    _hooksGeneration = generation;
    const auto& components = GetSceneObject()->Components();
    if (components.size() == _componentsSeen) {
        return;
    }
    _componentsSeen = components.size();
    _ikHooks.clear();
    for (const auto& c : components) {
        if (auto* hook = dynamic_cast<IAnimatorIk*>(c.get())) {
            _ikHooks.push_back(hook);
        }
    }
}

void Animator::RunIk() {
    // The hooks were looked for at the start of this write (WritePose).
    for (IAnimatorIk* hook : _ikHooks) {
        // A hook is not itself a component type, so it is cast across to ask whether it is
        // enabled.
        auto* component = dynamic_cast<Component*>(hook);
        if (component != nullptr && component->IsActiveAndEnabled()) {
            SceneHost::Guard("OnAnimatorIk", component, [&] { hook->OnAnimatorIk(*this); });
        }
    }
    // Solved once after the loop, so goals from several hooks are met together.
    if (_ik.Active()) {
        _ik.Solve(*GetTransform());
    }
}

// Without sampling, time still moves and a fade still takes its snapshot, but no pose is written.
void Animator::Step(float seconds, bool sample) {
    Wake();
    bool advanced = Advance(*_frame, seconds);
    if (advanced) {
        StartFade();
    }
    if (advanced && sample) {
        WritePose();
    }
}

// The snapshot copies the bones as they stand. It must come after the Advance that began the fade
// and before the next write, or the fade would start from the new pose.
void Animator::StartFade() {
    if (_frame->controller.TakeFadeStart()) {
        _pose.Snapshot(*GetTransform());
    }
}

// Returns false when there is no set, and then Step neither snapshots nor writes. The bone count
// is cleared first, so a frame without a write reports 0.
bool Animator::Advance(AnimatorFrameData& frame, float seconds) {
    // Only the frame data is read here; the animator itself is reached when a set changes,
    // an event fires or a fade starts.
    frame.bonesWritten = 0;
    if (frame.set != frame.controller.Set()) {
        frame.owner->BindBones();
    }
    if (!frame.controller.Set()) {
        return false;
    }
    auto raise = [&frame](const std::string& name) {
        Event<const std::string&>& event = frame.owner->OnClipEvent;
        // Counting listeners first spares running the put-off work early for an event nobody
        // hears.
        if (event.ListenerCount() > 0) {
            AnimationSystem::BeforeListeners();
            event.Raise(name);
        }
    };
    uint32_t entries = frame.controller.Entries();
    frame.controller.Advance(seconds, raise);
    // A count that went from 7 to 8 during this step releases the held pose, so the next write is
    // not skipped.
    if (frame.controller.Entries() != entries) {
        frame.poseHeld = false;
    }
    return true;
}

// Moves no bones, so many animators can be sampled side by side. The output needs room for
// BoneCount entries. False means it was not filled: nothing is bound, the pose is held or no
// motion is active.
bool Animator::SamplePose(Transform::LocalPose* out) const {
    if (_pose.BoneCount() == 0 || _frame->poseHeld) {
        return false;
    }
    AnimatorController::WeightedMotion motions[2];
    int count = _frame->controller.ActiveMotions(motions);
    if (count <= 0) {
        return false;
    }
    _pose.SampleInto(motions, count, _frame->controller.FadeWeight(), out);
    return true;
}

void Animator::WritePose(std::span<const Transform::LocalPose> sampled) {
    // Must precede the test below, which depends on the hook list being current.
    FindIkHooks();
    // A pose held at the end of a once-only clip is written once; IK moves it every
    // frame from the sampled pose, so with hooks it is written every time.
    if (_frame->poseHeld && _ikHooks.empty() && !_ik.Active() && !_ik.HasMovedBones()) {
        return;
    }
    _ik.Restore();
    // Samples taken ahead fit only the binding they were made for: 40 entries for 52 bones are
    // refused, and the pose is sampled here instead.
    if (!sampled.empty() && sampled.size() == _pose.BoneCount()) {
        _pose.Write(*GetTransform(), sampled.data(), _frame->controller.FadeWeight());
    } else {
        AnimatorController::WeightedMotion motions[2];
        int count = _frame->controller.ActiveMotions(motions);
        _pose.Apply(*GetTransform(), motions, count, _frame->controller.FadeWeight());
    }
    _frame->bonesWritten = static_cast<uint32_t>(_pose.BoneCount());
    RunIk();
    // Judged after IK has run, because a hook may have switched IK on during this very write.
    _frame->poseHeld =
        _frame->controller.Settled() && _ikHooks.empty() && !_ik.Active() && !_ik.HasMovedBones();
}

} // namespace Platform

namespace Platform {

// Entries follow the pose's bone order. A missing bone keeps a default entry, so the later indices
// still match.
std::vector<Transform::LocalPose> Animator::SaveBones() const {
    std::vector<Transform::LocalPose> poses(_pose.BoneCount());
    for (size_t i = 0; i < poses.size(); ++i) {
        if (Transform* bone = _pose.Bone(i)) {
            poses[i] = {bone->LocalRotation(), bone->LocalPosition()};
        }
    }
    return poses;
}

void Animator::RestoreBones(const std::vector<Transform::LocalPose>& poses) {
    // The shorter length wins: 40 saved poses on 52 bones restore the first 40. Entries are
    // matched by index alone, so the binding should be the one they were saved under.
    size_t count = std::min(poses.size(), _pose.BoneCount());
    for (size_t i = 0; i < count; ++i) {
        if (Transform* bone = _pose.Bone(i)) {
            bone->SetLocalRotation(poses[i].rotation);
            bone->SetLocalPosition(poses[i].position);
        }
    }
}

// Poses the bones from one state at full weight, leaving the controller's time, parameters and
// events alone. Returns false, with the bones untouched, when there is no set, state, bone or
// motion to use.
bool Animator::PoseState(const std::string& state, float normalizedTime) {
    const std::shared_ptr<AnimationSet>& set = _frame->controller.Set();
    int index = set ? set->FindState(state) : -1;
    if (index < 0 || _pose.BoneCount() == 0) {
        return false;
    }
    const AnimationSet::State& s = set->States()[static_cast<size_t>(index)];
    if (s.motions.empty()) {
        return false;
    }
    const AnimationSet::Motion& motion = s.motions.back();
    const AnimationClip& clip = *motion.clip;
    // The normalised time is scaled by the clip's length: 0.5 in a clip of 2 seconds asks for the
    // pose at 1 second.
    AnimatorController::WeightedMotion sampled{&motion, clip.LocalTime(normalizedTime * clip.Length()), 1};
    _pose.Apply(*GetTransform(), &sampled, 1, 1.0f);
    return true;
}

} // namespace Platform
