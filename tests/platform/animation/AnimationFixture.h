/*
 * Builds rigs, clips and animation sets in code and steps a scene host through frames, so that a
 * test can read bone angles back after a known time. Clips are put into the asset library under a
 * path, ReadSet then finds them by that path, AnimatorOn gives the set to a rig, and Frames moves
 * it on. Time and the asset library are static state that outlives a fixture, so both are reset
 * around each one. The clips made here turn bones about x alone, which lets AngleX bring a pose
 * back to one number.
 */
#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSet.h"
#include "platform/animation/AnimationSetReader.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace AnimationTest {

using namespace Platform;

// A scene host with the animation types registered and a few ways to make rigs,
// clips and sets in code.
class AnimationFixture {
public:
    // Runs before the constructors of the test classes built on it, so the clips they put in the
    // library come after this ClearCache and are kept.
    AnimationFixture() {
        Time::Reset();
        AnimationTypes::Register();
        AssetLibrary::ClearCache();
    }
    ~AnimationFixture() {
        // The scene goes while the cached clips and sets are still there; the host member itself
        // is destroyed only after this body.
        host.Clear();
        AssetLibrary::ClearCache();
        // A test may end with the scale at 0.
        Time::SetTimeScale(1);
    }

    // With the default delta, 60 calls are one second at time scale 1; the tests turn frame counts
    // into clip time this way.
    void Frames(int count, double delta = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            host.Frame(delta);
        }
    }

    static Transform* Bone(const std::string& name, Transform* parent, glm::vec3 position) {
        Transform* t = SceneObject::Create(name, parent)->GetTransform();
        t->SetLocalPosition(position);
        return t;
    }

    // The humanoid rig under a "Model" object: upper and lower limbs 0.45 m long,
    // arms hanging, legs straight, facing +z.
    static SceneObject* MakeRig(const std::string& name = "Model", Transform* parent = nullptr) {
        SceneObject* model = SceneObject::Create(name, parent);
        // Offsets are relative to the parent bone. Above the model's origin the head ends up at
        // 1.0 + 0.15 + 0.2 + 0.25 + 0.1 = 1.7 and the feet at 1.0 - 0.05 - 0.45 - 0.45 = 0.05.
        Transform* hips = Bone("Hips", model->GetTransform(), {0, 1.0f, 0});
        Transform* spine = Bone("Spine", hips, {0, 0.15f, 0});
        Transform* chest = Bone("Chest", spine, {0, 0.2f, 0});
        Transform* neck = Bone("Neck", chest, {0, 0.25f, 0});
        Bone("Head", neck, {0, 0.1f, 0});
        for (float side : {-1.0f, 1.0f}) {
            std::string s = side < 0 ? "Left" : "Right";
            Transform* upperArm = Bone(s + "UpperArm", chest, {0.2f * side, 0.2f, 0});
            Transform* lowerArm = Bone(s + "LowerArm", upperArm, {0, -0.3f, 0});
            Bone(s + "Hand", lowerArm, {0, -0.3f, 0});
            Transform* upperLeg = Bone(s + "UpperLeg", hips, {0.1f * side, -0.05f, 0});
            Transform* lowerLeg = Bone(s + "LowerLeg", upperLeg, {0, -0.45f, 0});
            Bone(s + "Foot", lowerLeg, {0, -0.45f, 0});
        }
        return model;
    }

    // A clip turning one bone about x from `fromDegrees` at 0 to `toDegrees` at the end.
    static std::shared_ptr<AnimationClip> Swing(const std::string& name, const std::string& bone,
                                                float fromDegrees, float toDegrees, float length, bool loop,
                                                std::vector<AnimationClip::ClipEvent> events = {}) {
        AnimationClip::Track t;
        t.bone = bone;
        t.rotation = {{0, Rotation::Euler(fromDegrees, 0, 0)}, {length, Rotation::Euler(toDegrees, 0, 0)}};
        return std::make_shared<AnimationClip>(name, length, loop, std::vector<AnimationClip::Track>{t},
                                               std::move(events));
    }
    // Equal keys at both ends give one angle for the whole clip, so a test can tell which clip is
    // playing without minding how far it has got.
    static std::shared_ptr<AnimationClip> Hold(const std::string& name, const std::string& bone,
                                               float degrees, float length, bool loop,
                                               std::vector<AnimationClip::ClipEvent> events = {}) {
        return Swing(name, bone, degrees, degrees, length, loop, std::move(events));
    }

    static void PutClip(const std::string& path, std::shared_ptr<AnimationClip> clip) {
        AssetLibrary::Put(typeid(AnimationClip), path, std::move(clip));
    }
    static std::shared_ptr<AnimationSet> PutSet(const std::string& path, std::shared_ptr<AnimationSet> set) {
        AssetLibrary::Put(typeid(AnimationSet), path, set);
        return set;
    }

    // Reads a set from JSON text; its clips must be in the asset library already.
    static std::shared_ptr<AnimationSet> ReadSet(const std::string& json, ContentReport* report = nullptr) {
        // Used when the caller passes no report. Its errors are dropped on return, so a test that
        // checks them must pass its own.
        ContentReport local("test.set.json");
        return AnimationSetReader::Read(nlohmann::json::parse(json), report ? *report : local);
    }

    // Degrees a bone's local rotation turns about +x (signed).
    static float AngleX(const Transform& bone) {
        glm::quat q = bone.LocalRotation();
        // The doubled angle can lie anywhere from -360 to 360, because q and -q are the same
        // rotation. For 90 degrees held as x = w = -0.707, atan2 gives -135, doubled -270, and the
        // fold below adds 360 to give 90. The y and z parts are ignored, so the result only means
        // something for turns about x.
        float degrees = glm::degrees(2.0f * std::atan2(q.x, q.w));
        return degrees > 180 ? degrees - 360 : (degrees <= -180 ? degrees + 360 : degrees);
    }

    static Animator* AnimatorOn(SceneObject* model, std::shared_ptr<AnimationSet> set) {
        auto* a = model->AddComponent<Animator>();
        a->SetAnimationSet(std::move(set));
        return a;
    }

    SceneHost host;
};

} // namespace AnimationTest
