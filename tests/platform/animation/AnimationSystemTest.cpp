#include "AnimationFixture.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/IAnimatorIk.h"
#include "platform/core/Behaviour.h"
#include "platform/jobs/JobSystem.h"

#include <algorithm>
#include <functional>

using namespace Platform;
using AnimationTest::AnimationFixture;

namespace {

class AnimationSystemTest : public ::testing::Test, public AnimationFixture {
public:
    AnimationSystemTest() {
        // Both clips must be in the library before ReadSet looks them up. The set names no default
        // state, and animators start in Swing, the first one listed.
        PutClip("t/swing.clip.json", Swing("Swing", "LeftUpperLeg", 0, 90, 1.0f, true));
        PutClip("t/fall.clip.json", Swing("Fall", "Hips", 0, 90, 0.5f, false));
        set = ReadSet(R"({ "name": "S", "parameters": [ { "name": "Dead", "type": "bool" } ],
            "states": [ { "name": "Swing", "clip": "t/swing.clip.json" }, { "name": "Fall", "clip": "t/fall.clip.json" } ],
            "transitions": [ { "from": "Any", "to": "Fall", "conditions": [ { "parameter": "Dead", "op": "true" } ] } ] })");
    }
    Animator* At(glm::vec3 position, bool cullOffscreen = true) {
        SceneObject* model = MakeRig();
        model->GetTransform()->SetPosition(position);
        Animator* a = AnimatorOn(model, set);
        a->SetCullOffscreen(cullOffscreen);
        return a;
    }
    static float Leg(const Animator& a) { return AngleX(*a.GetTransform()->Find("Hips/LeftUpperLeg")); }

    std::shared_ptr<AnimationSet> set;
};

TEST_F(AnimationSystemTest, FarAnimatorsWriteTheirPoseInTurnsWhileTheirTimeRuns) {
    AnimationSystem::Get().SetFocus({0, 0, 0});
    AnimationSystem::Get().SetFarRate({30, 4, 150, 8});
    Animator* near = At({5, 0, 0});
    // The order matters, as farWrites is compared by index: four rigs at distance 100, between the
    // 30 and 150 given above, then two at 200, beyond both.
    std::vector<Animator*> far{At({100, 0, 0}),  At({0, 0, 100}), At({-100, 0, 0}),
                               At({0, 0, -100}), At({200, 0, 0}), At({0, 0, 200})};
    // This first frame is left out of the counts.
    Frames(1);
    int nearWrites = 0;
    std::vector<int> farWrites(far.size());
    for (int frame = 0; frame < 8; ++frame) {
        Frames(1);
        nearWrites += near->BonesWritten() > 0;
        for (size_t i = 0; i < far.size(); ++i) {
            farWrites[i] += far[i]->BonesWritten() > 0;
            // Checked in every frame, also those in which the far animator wrote nothing: skipping
            // a pose must not hold back its clock.
            EXPECT_FLOAT_EQ(far[i]->NormalizedTime(), near->NormalizedTime());
        }
    }
    EXPECT_EQ(nearWrites, 8);
    // In turns: of eight frames, two for each in the far band, one for each beyond the hidden distance.
    EXPECT_EQ(farWrites, (std::vector<int>{2, 2, 2, 2, 1, 1}));
    // Without a focus every animator writes every frame, each at the time it has reached.
    AnimationSystem::Get().ClearFocus();
    Frames(1);
    for (Animator* a : far) {
        EXPECT_NEAR(Leg(*a), Leg(*near), 1e-3f);
    }
}

// Animators made one after another take their turns in blocks; a rate set while they run
// applies to every block at once.
TEST_F(AnimationSystemTest, ANewFarRateTakesTheRunningAnimatorsTurnsAlong) {
    AnimationSystem::Get().SetFocus({0, 0, 0});
    AnimationSystem::Get().SetFarRate({30, 4, 150, 8});
    std::vector<Animator*> far;
    for (int i = 0; i < 300; ++i) { // several blocks of turns
        far.push_back(At({100, 0, 0}));
    }
    Frames(8);
    for (int interval : {2, 3, 1}) {
        AnimationSystem::Get().SetFarRate({30, interval, 150, 8});
        std::vector<int> writes(far.size());
        for (int frame = 0; frame < 6; ++frame) {
            Frames(1);
            for (size_t i = 0; i < far.size(); ++i) {
                writes[i] += far[i]->BonesWritten() > 0;
            }
        }
        EXPECT_EQ(std::count(writes.begin(), writes.end(), 6 / interval), static_cast<long>(far.size()))
            << "every " << interval << " frames";
    }
}

// A far animator writes its pose only on its turns, but its state machine keeps step
// with a near twin's on every frame, whichever frame of its turns a parameter is set on;
// brought near, it is posed as its twin from its next turn on.
TEST_F(AnimationSystemTest, AFarAnimatorKeepsStepWithANearTwinAndIsPosedAsItWhenNear) {
    AnimationSystem::Get().SetFocus({0, 0, 0});
    AnimationSystem::Get().SetFarRate({30, 8, 150, 8});
    constexpr int Phases = 8;
    std::vector<Animator*> near;
    std::vector<Animator*> far;
    for (int k = 0; k < Phases; ++k) {
        near.push_back(At({5, 0, static_cast<float>(k)}));
        far.push_back(At({100, 0, static_cast<float>(k)}));
    }
    Frames(3);
    for (int frame = 0; frame < 3 * Phases; ++frame) {
        if (frame < Phases) {
            near[static_cast<size_t>(frame)]->SetBool("Dead", true);
            far[static_cast<size_t>(frame)]->SetBool("Dead", true);
        }
        Frames(1);
        for (size_t k = 0; k < near.size(); ++k) {
            ASSERT_EQ(far[k]->CurrentStateName(), near[k]->CurrentStateName())
                << "pair " << k << " frame " << frame;
            ASSERT_EQ(far[k]->NormalizedTime(), near[k]->NormalizedTime())
                << "pair " << k << " frame " << frame;
        }
    }
    // A swinging pair: the far one comes near.
    Animator* walker = At({5, 0, 0});
    Animator* farWalker = At({100, 0, 0});
    Frames(Phases);
    farWalker->GetSceneObject()->GetTransform()->SetPosition({-5, 0, 0});
    Frames(Phases);
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        EXPECT_GT(farWalker->BonesWritten(), 0u) << "frame " << frame;
        EXPECT_NEAR(Leg(*farWalker), Leg(*walker), 1e-3f) << "frame " << frame;
    }
}

TEST_F(AnimationSystemTest, UnseenAnimatorsMarkedCullOffscreenSkipTheirPoseUntilSeen) {
    bool seen = false;
    // Rigs at x = 100 count as unseen until the flag is set, while the one at the origin is seen
    // from the start.
    AnimationSystem::Get().SetVisibilityTest(
        [&](const glm::vec3& centre, float) { return seen || centre.x < 50; });
    Animator* onScreen = At({0, 0, 0});
    Animator* culled = At({100, 0, 0});
    Animator* alwaysAnimated = At({100, 0, 0}, false);
    Frames(10);
    EXPECT_GT(onScreen->BonesWritten(), 0u);
    EXPECT_EQ(culled->BonesWritten(), 0u);
    // The leg still has the rotation the rig was built with, while the rig on screen has swung for
    // ten frames.
    EXPECT_FLOAT_EQ(Leg(*culled), 0);
    EXPECT_NEAR(Leg(*alwaysAnimated), Leg(*onScreen), 1e-3f);
    seen = true;
    Frames(1);
    // One frame is enough to catch up, because the pose is taken at the time reached and not
    // resumed from where it was last written.
    EXPECT_NEAR(Leg(*culled), Leg(*onScreen), 1e-3f);
}

TEST_F(AnimationSystemTest, APoseHeldAtTheEndOfAOnceOnlyClipIsWrittenOnce) {
    Animator* a = At({0, 0, 0});
    a->SetBool("Dead", true);
    // Dead stays true from here on, but the transition from Any must not enter Fall again, or the
    // clip would restart and its end would not be held.
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Fall");
    int writes = 0;
    // 40 frames outlast the 30 that the half second takes, so the surplus would show up as extra
    // writes if the held pose were written again.
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        writes += a->BonesWritten() > 0;
    }
    // 30 frames to play the half second, and the one that reaches the end.
    EXPECT_LE(writes, 31);
    EXPECT_GE(writes, 29);
    Frames(1);
    EXPECT_EQ(a->BonesWritten(), 0u);
    EXPECT_NEAR(AngleX(*a->GetTransform()->Find("Hips")), 90, 1e-3f);
}

TEST_F(AnimationSystemTest, AnimatorsEnabledOrDestroyedDuringThePhaseAreSafe) {
    Animator* first = At({0, 0, 0});
    Animator* second = At({0, 0, 0});
    SceneObject* spare = MakeRig("Spare");
    Animator* late = nullptr;
    int events = 0;
    PutClip("t/tick.clip.json", Hold("Tick", "Hips", 0, 0.1f, true, {{0.05f, "Tick"}}));
    auto ticking =
        ReadSet(R"({ "name": "T", "states": [ { "name": "Tick", "clip": "t/tick.clip.json" } ] })");
    // Replaces the swinging set, so this rig's only part in the test is to raise Tick events.
    first->SetAnimationSet(ticking, 0);
    first->OnClipEvent.Subscribe([&](const std::string&) {
        // Only the first event acts. The clip loops every 0.1 s, so ten frames can raise it again,
        // and a second pass would touch the destroyed rig.
        if (++events == 1) {
            SceneObject::Destroy(second->GetSceneObject());
            // Relies on Destroy leaving the object alive until the end of the frame.
            second->SetEnabled(false);
            late = AnimatorOn(spare, set);
        }
    });
    Frames(10);
    EXPECT_GE(events, 1);
    ASSERT_NE(late, nullptr);
    EXPECT_GT(Leg(*late), 0);
    // The first animator and the late one; the destroyed one must have left the count.
    EXPECT_EQ(AnimationSystem::Get().ActiveCount(), 2u);
}

// A bone taken from a rig in the middle of the animation phase (by a clip event of
// another animator, after the state machines ran and before the poses are written) is
// skipped; the other bones go on being posed.
struct LostBoneCase {
    const char* name;
    // Called on the first and the third event, with the rig's left lower leg.
    std::function<void(Transform& bone)> first;
    // Null where nothing more happens. A case that sets it must leave the bone alive in its first
    // step, since the test hands over the same bone again.
    std::function<void(Transform& bone)> third;
};

class AnimationLostBoneTest : public ::testing::TestWithParam<LostBoneCase>, public AnimationFixture {};

TEST_P(AnimationLostBoneTest, ABoneLostMidFrameIsSkippedAndTheOthersArePosed) {
    const LostBoneCase& c = GetParam();
    // Looping every 0.1 s with the event at 0.05, the clock ticks at about 0.05, 0.15 and 0.25 s,
    // so the 30 frames below cover the third event with room to spare.
    PutClip("t/tick.clip.json", Hold("Tick", "Hips", 0, 0.1f, true, {{0.05f, "Tick"}}));
    SceneObject* clock = MakeRig("Clock");
    Animator* ticking = AnimatorOn(
        clock, ReadSet(R"({ "name": "T", "states": [ { "name": "Tick", "clip": "t/tick.clip.json" } ] })"));

    AnimationClip::Track left{
        "LeftLowerLeg", {{0, Rotation::Euler(0, 0, 0)}, {1, Rotation::Euler(90, 0, 0)}}, {}};
    // This bone is on the other leg, so none of the losses takes it along; it is the one that
    // shows whether posing goes on.
    AnimationClip::Track right{
        "RightUpperLeg", {{0, Rotation::Euler(0, 0, 0)}, {1, Rotation::Euler(90, 0, 0)}}, {}};
    PutClip("t/legs.clip.json", std::make_shared<AnimationClip>(
                                    "Legs", 1.0f, true, std::vector<AnimationClip::Track>{left, right},
                                    std::vector<AnimationClip::ClipEvent>{}));
    SceneObject* model = MakeRig();
    AnimatorOn(model,
               ReadSet(R"({ "name": "L", "states": [ { "name": "Legs", "clip": "t/legs.clip.json" } ] })"));
    Transform* lost = model->GetTransform()->Find("Hips/LeftUpperLeg/LeftLowerLeg");
    Transform* rightLeg = model->GetTransform()->Find("Hips/RightUpperLeg");

    int events = 0;
    ticking->OnClipEvent.Subscribe([&](const std::string&) {
        ++events;
        if (events == 1 && c.first) {
            c.first(*lost);
        }
        if (events == 3 && c.third) {
            c.third(*lost);
        }
    });
    Frames(30);
    ASSERT_GE(events, 3);
    float before = AngleX(*rightLeg);
    // 36 frames in all stay inside the first one-second pass. Past its end the loop would bring
    // the angle back towards 0 and the comparison would fail.
    Frames(6);
    EXPECT_GT(AngleX(*rightLeg), before);
}

void DestroyNow(Transform& t) {
    SceneObject::DestroyImmediate(t.GetSceneObject());
}

// The case names become part of the test names, so they are kept to letters and digits, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Losses, AnimationLostBoneTest,
    ::testing::Values(
        LostBoneCase{"DestroyedAtOnce", DestroyNow, nullptr},
        LostBoneCase{"DestroyedAtTheEndOfTheFrame",
                     [](Transform& bone) { SceneObject::Destroy(bone.GetSceneObject()); }, nullptr},
        LostBoneCase{"ItsParentDestroyed", [](Transform& bone) { DestroyNow(*bone.Parent()); }, nullptr},
        // Away from the rig it still moves with the clip; destroyed there, the
        // rig hears nothing of it and must not write it.
        LostBoneCase{"MovedAwayThenDestroyed", [](Transform& bone) { bone.SetParent(nullptr); }, DestroyNow}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace

namespace {
// Every bone's local pose of a horde after a few seconds of swinging and falling, the
// falls starting on different frames so cross-fades and held poses are among them.
std::vector<Transform::LocalPose> HordePoses(int workers) {
    JobSystem jobs(workers);
    JobSystem::SetCurrent(&jobs);
    std::vector<Transform::LocalPose> poses;
    {
        AnimationFixture scene;
        AnimationFixture::PutClip("h/swing.clip.json",
                                  AnimationFixture::Swing("Swing", "LeftUpperLeg", 0, 90, 1, true));
        AnimationFixture::PutClip("h/fall.clip.json",
                                  AnimationFixture::Swing("Fall", "Hips", 0, 90, 0.5f, false));
        auto set =
            AnimationFixture::ReadSet(R"({ "name": "H", "parameters": [ { "name": "Dead", "type": "bool" } ],
            "states": [ { "name": "Swing", "clip": "h/swing.clip.json" }, { "name": "Fall", "clip": "h/fall.clip.json" } ],
            "transitions": [ { "from": "Any", "to": "Fall", "duration": 0.2,
                               "conditions": [ { "parameter": "Dead", "op": "true" } ] } ] })");
        std::vector<Animator*> horde;
        for (size_t i = 0; i < 5 * AnimationSystem::SampleGrain; ++i) {
            horde.push_back(AnimationFixture::AnimatorOn(AnimationFixture::MakeRig(), set));
        }
        for (int frame = 0; frame < 90; ++frame) {
            for (size_t i = static_cast<size_t>(frame); i < horde.size(); i += 90) {
                horde[i]->SetBool("Dead", true);
            }
            scene.Frames(1, frame % 3 == 0 ? 1.0 / 30 : 1.0 / 60);
            EXPECT_EQ(AnimationSystem::Get().PosesSampledAhead() > 0, workers > 1) << "frame " << frame;
        }
        for (Animator* a : horde) {
            for (Transform* bone : a->GetSceneObject()->GetComponentsInChildren<Transform>(true)) {
                poses.push_back({bone->LocalRotation(), bone->LocalPosition()});
            }
        }
    }
    JobSystem::SetCurrent(nullptr);
    return poses;
}
} // namespace

TEST(AnimationSystemThreads, AHordeSampledSideBySideIsPosedExactlyAsOneSampledAlone) {
    std::vector<Transform::LocalPose> alone = HordePoses(1);
    std::vector<Transform::LocalPose> shared = HordePoses(4);
    ASSERT_EQ(alone.size(), shared.size());
    size_t differing = 0;
    for (size_t i = 0; i < alone.size(); ++i) {
        differing += alone[i].rotation != shared[i].rotation || alone[i].position != shared[i].position;
    }
    EXPECT_EQ(differing, 0u);
}

namespace {

// Calls nothing but counts: beside an animator it keeps the pose written every frame.
class CountingIk : public Behaviour, public IAnimatorIk {
public:
    int calls = 0;
    void OnAnimatorIk(Animator&) override { ++calls; }
};

// A falling animator may hold its last pose; its twin, with an IK hook beside it, is
// written every frame. Both stand near, so every bone must match bit for bit on every
// frame, whatever is asked of them.
struct HeldPoseCase {
    const char* name;
    // Frame -> what is asked of both animators before it.
    std::function<void(int frame, Animator& a)> drive;
    // Whether the subject is expected to have held its pose at some frame.
    bool holds;
};

class HeldPoseTest : public ::testing::TestWithParam<HeldPoseCase>, public AnimationFixture {
public:
    HeldPoseTest() {
        PutClip("p/swing.clip.json", Swing("Swing", "LeftUpperLeg", 0, 90, 1.0f, true));
        PutClip("p/fall.clip.json", Swing("Fall", "Hips", 0, 90, 0.5f, false));
        PutClip("p/slump.clip.json", Swing("Slump", "Spine", 0, 40, 0.3f, false));
        set = ReadSet(R"({ "name": "P", "parameters": [ { "name": "Dead", "type": "bool" },
                { "name": "Down", "type": "bool" }, { "name": "Noise", "type": "float" } ],
            "states": [ { "name": "Swing", "clip": "p/swing.clip.json" }, { "name": "Fall", "clip": "p/fall.clip.json" },
                        { "name": "Slump", "clip": "p/slump.clip.json" } ],
            "transitions": [
              { "from": "Swing", "to": "Fall", "duration": 0.1, "conditions": [ { "parameter": "Dead", "op": "true" } ] },
              { "from": "Fall", "to": "Slump", "duration": 0, "conditions": [ { "parameter": "Down", "op": "true" } ] },
              { "from": "Fall", "to": "Swing", "duration": 0.2, "conditions": [ { "parameter": "Dead", "op": "false" } ] },
              { "from": "Slump", "to": "Swing", "duration": 0.2, "conditions": [ { "parameter": "Dead", "op": "false" } ] } ] })");
    }
    std::shared_ptr<AnimationSet> set;
};

TEST_P(HeldPoseTest, AHeldPoseIsThePoseWrittenEveryFrame) {
    const HeldPoseCase& c = GetParam();
    Animator* subject = AnimatorOn(MakeRig("Subject"), set);
    SceneObject* twinModel = MakeRig("Twin");
    auto* hook = twinModel->AddComponent<CountingIk>();
    Animator* twin = AnimatorOn(twinModel, set);
    auto bones = [](Animator* a) { return a->GetSceneObject()->GetComponentsInChildren<Transform>(true); };
    bool held = false;
    for (int frame = 0; frame < 150; ++frame) {
        c.drive(frame, *subject);
        c.drive(frame, *twin);
        Frames(1);
        held = held || subject->PoseHeld();
        ASSERT_FALSE(twin->PoseHeld());
        std::vector<Transform*> s = bones(subject);
        std::vector<Transform*> t = bones(twin);
        ASSERT_EQ(s.size(), t.size());
        for (size_t i = 0; i < s.size(); ++i) {
            ASSERT_EQ(s[i]->LocalRotation(), t[i]->LocalRotation()) << "frame " << frame << " bone " << i;
            ASSERT_EQ(s[i]->LocalPosition(), t[i]->LocalPosition()) << "frame " << frame << " bone " << i;
        }
    }
    EXPECT_EQ(held, c.holds);
    EXPECT_EQ(hook->calls, 150);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, HeldPoseTest,
    ::testing::Values(HeldPoseCase{"NeverFalls", [](int, Animator&) {}, false},
                      HeldPoseCase{"FallsAndStaysDown",
                                   [](int frame, Animator& a) {
                                       if (frame == 10) {
                                           a.SetBool("Dead", true);
                                       }
                                   },
                                   true},
                      // A parameter that changes nothing leaves the held pose as it was.
                      HeldPoseCase{"HeldThroughAParameterThatChangesNothing",
                                   [](int frame, Animator& a) {
                                       if (frame == 10) {
                                           a.SetBool("Dead", true);
                                       }
                                       if (frame > 60) {
                                           a.SetFloat("Noise", static_cast<float>(frame % 7));
                                       }
                                   },
                                   true},
                      HeldPoseCase{"GetsUpAgain",
                                   [](int frame, Animator& a) {
                                       if (frame == 10 || frame == 110) {
                                           a.SetBool("Dead", frame == 10);
                                       }
                                   },
                                   true},
                      // No fade joins the two once-only states: the second's pose is not the first's.
                      HeldPoseCase{"SlumpsWithoutAFadeAfterHolding",
                                   [](int frame, Animator& a) {
                                       if (frame == 10) {
                                           a.SetBool("Dead", true);
                                       }
                                       if (frame == 80) {
                                           a.SetBool("Down", true);
                                       }
                                   },
                                   true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class HeldPoseWakeTest : public HeldPoseTest {
public:
    static float Spine(const Animator& a) { return AngleX(*a.GetTransform()->Find("Hips/Spine")); }
    static float Hips(const Animator& a) { return AngleX(*a.GetTransform()->Find("Hips")); }
};

// Unseen, it held the end of its fall and then slumped with no fade: seen again, it shows
// the slump's end, not the fall's held pose.
TEST_F(HeldPoseWakeTest, AStateEnteredUnseenWithoutAFadeIsPosedWhenSeen) {
    bool seen = true;
    AnimationSystem::Get().SetVisibilityTest([&](const glm::vec3&, float) { return seen; });
    Animator* a = AnimatorOn(MakeRig(), set);
    a->SetBool("Dead", true);
    Frames(60);
    ASSERT_TRUE(a->PoseHeld());
    ASSERT_NEAR(Hips(*a), 90, 1e-3f);
    seen = false;
    a->SetBool("Down", true);
    Frames(40);
    ASSERT_EQ(a->CurrentStateName(), "Slump");
    EXPECT_FLOAT_EQ(Spine(*a), 0);
    seen = true;
    Frames(1);
    EXPECT_NEAR(Spine(*a), 40, 1e-3f);
    EXPECT_GT(a->BonesWritten(), 0u);
}

// What wakes a held pose: each is written again on the next frame.
struct WakeCase {
    const char* name;
    std::function<void(Animator& a)> wake;
};

class HeldPoseWakeCaseTest : public ::testing::TestWithParam<WakeCase>, public AnimationFixture {};

TEST_P(HeldPoseWakeCaseTest, WhatWakesAHeldPoseWritesItOnTheNextFrame) {
    PutClip("w/fall.clip.json", Swing("Fall", "Hips", 0, 90, 0.5f, false));
    Animator* a = AnimatorOn(
        MakeRig(),
        ReadSet(R"({ "name": "W", "states": [ { "name": "Fall", "clip": "w/fall.clip.json" } ] })"));
    Frames(40);
    ASSERT_TRUE(a->PoseHeld());
    Frames(1);
    ASSERT_EQ(a->BonesWritten(), 0u);
    GetParam().wake(*a);
    Frames(1);
    EXPECT_GT(a->BonesWritten(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Wakes, HeldPoseWakeCaseTest,
    ::testing::Values(
        WakeCase{"AnIkGoalWeighted", [](Animator& a) { a.SetLookAtWeight(1); }},
        WakeCase{"AnIkHookAddedBeside", [](Animator& a) { a.GetSceneObject()->AddComponent<CountingIk>(); }},
        WakeCase{"TheSameSetBoundAgain", [](Animator& a) { a.SetAnimationSet(a.GetAnimationSet(), 0); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Moved from the hidden band to the focus while it held its pose, it is posed as a near
// animator the frame it wakes.
TEST_F(HeldPoseWakeTest, AHeldPoseMovedNearIsPosedAtOnceWhenItWakes) {
    AnimationSystem::Get().SetFocus({0, 0, 0});
    SceneObject* model = MakeRig();
    model->GetTransform()->SetPosition({100, 0, 0});
    Animator* a = AnimatorOn(model, set);
    a->SetBool("Dead", true);
    Frames(80);
    ASSERT_TRUE(a->PoseHeld());
    model->GetTransform()->SetPosition({1, 0, 0});
    Frames(3);
    a->SetBool("Dead", false);
    for (int frame = 0; frame < 4; ++frame) {
        Frames(1);
        EXPECT_GT(a->BonesWritten(), 0u) << "frame " << frame;
    }
}

} // namespace
