// An animator asleep on a held pose against a twin that never sleeps (an IK hook beside
// it keeps its pose written every frame): whatever is asked of the two, and whenever,
// their poses, states and times agree bit for bit.
#include "AnimationFixture.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/IAnimatorIk.h"
#include "platform/core/Behaviour.h"

#include <functional>
#include <vector>

using namespace Platform;
using AnimationTest::AnimationFixture;

namespace {

class KeepAwakeIk : public Behaviour, public IAnimatorIk {
public:
    void OnAnimatorIk(Animator&) override {}
};

class SleepFixture : public AnimationFixture {
public:
    SleepFixture() {
        PutClip("s/swing.clip.json", Swing("Swing", "LeftUpperLeg", 0, 90, 1.0f, true, {{0.5f, "Step"}}));
        PutClip("s/fall.clip.json", Swing("Fall", "Hips", 0, 90, 0.5f, false, {{0.25f, "Thud"}}));
        set = ReadSet(R"({ "name": "Z", "parameters": [ { "name": "Dead", "type": "bool" },
                { "name": "Noise", "type": "float" } ],
            "states": [ { "name": "Swing", "clip": "s/swing.clip.json" }, { "name": "Fall", "clip": "s/fall.clip.json" } ],
            "transitions": [
              { "from": "Swing", "to": "Fall", "duration": 0.1, "conditions": [ { "parameter": "Dead", "op": "true" } ] },
              { "from": "Fall", "to": "Swing", "duration": 0.2, "conditions": [ { "parameter": "Dead", "op": "false" } ] } ] })");
    }
    // The subject first, then its twin.
    std::pair<Animator*, Animator*> Pair() {
        Animator* subject = AnimatorOn(MakeRig("Subject"), set);
        SceneObject* twinModel = MakeRig("Twin");
        twinModel->AddComponent<KeepAwakeIk>();
        return {subject, AnimatorOn(twinModel, set)};
    }
    static std::vector<Transform*> Bones(Animator* a) {
        return a->GetSceneObject()->GetComponentsInChildren<Transform>(true);
    }
    static void ExpectSamePose(Animator* subject, Animator* twin, int frame) {
        std::vector<Transform*> s = Bones(subject);
        std::vector<Transform*> t = Bones(twin);
        ASSERT_EQ(s.size(), t.size());
        for (size_t i = 0; i < s.size(); ++i) {
            ASSERT_EQ(s[i]->LocalRotation(), t[i]->LocalRotation()) << "frame " << frame << " bone " << i;
            ASSERT_EQ(s[i]->LocalPosition(), t[i]->LocalPosition()) << "frame " << frame << " bone " << i;
        }
    }

    std::shared_ptr<AnimationSet> set;
};

struct SleepCase {
    const char* name;
    // Frame -> what is asked of each of the two before it.
    std::function<void(int frame, Animator& a)> drive;
    // Frame -> its length in seconds.
    std::function<double(int frame)> delta;
    // Frames on which the times are read and compared (reading one brings it up to date).
    std::function<bool(int frame)> read;
};

class AnimationSleepTest : public ::testing::TestWithParam<SleepCase>, public SleepFixture {};

TEST_P(AnimationSleepTest, ASleepingAnimatorIsPosedAndTimedAsItsTwinThatRunsEveryFrame) {
    const SleepCase& c = GetParam();
    auto [subject, twin] = Pair();
    bool slept = false;
    for (int frame = 0; frame < 400; ++frame) {
        c.drive(frame, *subject);
        c.drive(frame, *twin);
        Frames(1, c.delta(frame));
        slept = slept || AnimationSystem::Get().SleepingCount() > 0;
        ASSERT_EQ(subject->CurrentStateName(), twin->CurrentStateName()) << "frame " << frame;
        ASSERT_EQ(subject->IsInTransition(), twin->IsInTransition()) << "frame " << frame;
        ExpectSamePose(subject, twin, frame);
        if (c.read(frame)) {
            ASSERT_EQ(subject->NormalizedTime(), twin->NormalizedTime()) << "frame " << frame;
        }
    }
    EXPECT_TRUE(slept) << "the subject never slept: the case tests nothing";
    EXPECT_EQ(subject->NormalizedTime(), twin->NormalizedTime());
}

void DiesAt10(int frame, Animator& a) {
    if (frame == 10) {
        a.SetBool("Dead", true);
    }
}
double Steady(int) {
    return 1.0 / 60;
}
// Uneven frames, a paused one among them: each step is taken as it came.
double Uneven(int frame) {
    static const double steps[] = {1.0 / 60, 1.0 / 30, 1.0 / 144, 0, 1.0 / 60, 0.1, 1.0 / 90};
    return steps[frame % 7];
}
bool Seldom(int frame) {
    return frame % 150 == 149;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, AnimationSleepTest,
    ::testing::Values(
        // Longer than the steps kept, so it is brought up to date by the pass that lets them go.
        SleepCase{"LongSleepOnUnevenFrames", DiesAt10, Uneven, Seldom},
        SleepCase{"TimeReadEveryFrame", DiesAt10, Uneven, [](int) { return true; }},
        SleepCase{"WokenByAParameterThatChangesNothing",
                  [](int frame, Animator& a) {
                      DiesAt10(frame, a);
                      if (frame % 90 == 89) {
                          a.SetFloat("Noise", static_cast<float>(frame));
                      }
                  },
                  Steady, Seldom},
        SleepCase{"GetsUpAndFallsAgain",
                  [](int frame, Animator& a) {
                      if (frame == 10 || frame == 200 || frame == 260) {
                          a.SetBool("Dead", frame != 200);
                      }
                  },
                  Uneven, Seldom},
        // Half speed for the scaled clock: the steps it missed are taken from the clock it ran on.
        SleepCase{"ClockSwitchedWhileAsleep",
                  [](int frame, Animator& a) {
                      DiesAt10(frame, a);
                      if (frame == 0) {
                          Time::SetTimeScale(0.5f);
                      }
                      if (frame == 100) {
                          a.SetUnscaledTime(true);
                      }
                  },
                  Uneven, Seldom},
        SleepCase{"DisabledAndEnabledWhileAsleep",
                  [](int frame, Animator& a) {
                      DiesAt10(frame, a);
                      if (frame == 150 || frame == 180) {
                          a.SetEnabled(frame == 180);
                      }
                  },
                  Uneven, Seldom},
        SleepCase{"SetBoundAgainWhileAsleep",
                  [](int frame, Animator& a) {
                      DiesAt10(frame, a);
                      if (frame == 150) {
                          a.SetAnimationSet(a.GetAnimationSet(), 0.2f);
                          a.SetBool("Dead", true);
                      }
                  },
                  Uneven, Seldom}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A clip event of another animator wakes the sleeper, or reads its time, in the middle
// of the state machines' loop: before the loop reached it or after. Either way it takes
// each frame's step once, as its twin does.
struct MidFrameCase {
    const char* name;
    bool driverFirst;
    // What the driver's listener does to each of the two.
    std::function<void(Animator& a)> act;
};

class AnimationSleepMidFrameTest : public ::testing::TestWithParam<MidFrameCase>, public SleepFixture {};

TEST_P(AnimationSleepMidFrameTest, AWakeOrAReadFromAListenerTakesEachStepOnce) {
    const MidFrameCase& c = GetParam();
    Animator* driver = c.driverFirst ? AnimatorOn(MakeRig("Driver"), set) : nullptr;
    auto [subject, twin] = Pair();
    if (!c.driverFirst) {
        driver = AnimatorOn(MakeRig("Driver"), set);
    }
    subject->SetBool("Dead", true);
    twin->SetBool("Dead", true);
    int calls = 0;
    bool sleptBefore = false;
    driver->OnClipEvent.Subscribe([&](const std::string&) {
        sleptBefore = sleptBefore || AnimationSystem::Get().SleepingCount() > 0;
        ++calls;
        c.act(*subject);
        c.act(*twin);
        EXPECT_EQ(subject->NormalizedTime(), twin->NormalizedTime()) << "event " << calls;
    });
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1, frame % 3 == 0 ? 1.0 / 30 : 1.0 / 60);
        ASSERT_EQ(subject->CurrentStateName(), twin->CurrentStateName()) << "frame " << frame;
        ExpectSamePose(subject, twin, frame);
    }
    EXPECT_GE(calls, 3);
    EXPECT_TRUE(sleptBefore);
    EXPECT_EQ(subject->NormalizedTime(), twin->NormalizedTime());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, AnimationSleepMidFrameTest,
    ::testing::Values(MidFrameCase{"ReadBeforeItsTurn", true, [](Animator&) {}},
                      MidFrameCase{"ReadAfterItsTurn", false, [](Animator&) {}},
                      MidFrameCase{"WokenBeforeItsTurn", true, [](Animator& a) { a.SetFloat("Noise", 1); }},
                      MidFrameCase{"WokenAfterItsTurn", false, [](Animator& a) { a.SetFloat("Noise", 1); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// What the state machines' loop puts off until the poses (the pose a fade starts from, the
// turn's look at where it stands and whether it is seen) is done before any clip event's
// listener runs: a listener later in the frame that bends a bone or turns the camera away
// does not reach back into it.
struct PutOffCase {
    const char* name;
    bool listenerFirst;
    // Done by the listener, on the frame the subject's fade begins, to its model or to
    // whether it is seen.
    std::function<void(Transform& model, bool& seen)> meddle;
    // The subject's hips after that frame, in degrees about x, and whether it was posed.
    float hips;
    bool posed;
};

class AnimationPutOffTest : public ::testing::TestWithParam<PutOffCase>, public AnimationFixture {};

TEST_P(AnimationPutOffTest, AListenerSeesAndLeavesWhatCameBeforeIt) {
    const PutOffCase& c = GetParam();
    PutClip("o/rest.clip.json", Hold("Rest", "Hips", 0, 1, true));
    PutClip("o/bow.clip.json", Hold("Bow", "Hips", 90, 1, true));
    // Its default state raises an event at its very start, on the first frame.
    PutClip("o/bell.clip.json", Hold("Bell", "Spine", 0, 1, true, {{0, "Ring"}}));
    auto subjectSet = ReadSet(R"({ "name": "O", "states": [ { "name": "Rest", "clip": "o/rest.clip.json" },
            { "name": "Bow", "clip": "o/bow.clip.json" } ],
        "transitions": [ { "from": "Rest", "to": "Bow", "duration": 0.5, "exitTime": 0, "conditions": [] } ] })");
    auto bellSet =
        ReadSet(R"({ "name": "B", "states": [ { "name": "Bell", "clip": "o/bell.clip.json" } ] })");
    AnimationSystem::Get().SetFocus({0, 0, 0});
    bool seen = true;
    AnimationSystem::Get().SetVisibilityTest([&](const glm::vec3&, float) { return seen; });
    Animator* bell = c.listenerFirst ? AnimatorOn(MakeRig("Bell"), bellSet) : nullptr;
    SceneObject* model = MakeRig("Subject");
    Animator* subject = AnimatorOn(model, subjectSet);
    if (!c.listenerFirst) {
        bell = AnimatorOn(MakeRig("Bell"), bellSet);
    }
    int rings = 0;
    bell->OnClipEvent.Subscribe([&](const std::string&) {
        if (++rings == 1) {
            c.meddle(*model->GetTransform(), seen);
        }
    });
    Frames(1);
    ASSERT_EQ(rings, 1);
    ASSERT_TRUE(subject->IsInTransition()) << "the fade began on this frame";
    EXPECT_EQ(subject->BonesWritten() > 0, c.posed);
    EXPECT_NEAR(AngleX(*model->GetTransform()->Find("Hips")), c.hips, 1e-3f);
}

void BendHips(Transform& model, bool&) {
    model.Find("Hips")->SetLocalRotation(Rotation::Euler(45, 0, 0));
}
void LookAway(Transform&, bool& seen) {
    seen = false;
}

// On the fade's first frame the pose is all the one it starts from.
INSTANTIATE_TEST_SUITE_P(Listeners, AnimationPutOffTest,
                         ::testing::Values(PutOffCase{"BoneBentBeforeTheFadeBegan", true, BendHips, 45, true},
                                           PutOffCase{"BoneBentAfterTheFadeBegan", false, BendHips, 0, true},
                                           PutOffCase{"LookedAwayBeforeItsTurn", true, LookAway, 0, false},
                                           PutOffCase{"LookedAwayAfterItsTurn", false, LookAway, 0, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace

namespace {

// Far animators doze between their turns: each raises its events, and leaves a state at
// its exit time, on the very frames its near twin does, with the same times.
struct DozeCase {
    const char* name;
    std::function<double(int frame)> delta;
    // Frames on which both twins are told to wave.
    std::function<bool(int frame)> wave;
};

class AnimationDozeTest : public ::testing::TestWithParam<DozeCase>, public AnimationFixture {};

TEST_P(AnimationDozeTest, AFarAnimatorBetweenTurnsRaisesAndLeavesOnItsNearTwinsFrames) {
    const DozeCase& c = GetParam();
    PutClip("d/walk.clip.json", Swing("Walk", "LeftUpperLeg", 0, 60, 1.0f, true,
                                      {{0.1f, "Heel"}, {0.5f, "Toe"}, {0.95f, "Lift"}}));
    PutClip("d/wave.clip.json", Swing("Wave", "RightUpperArm", 0, 120, 0.6f, false, {{0.3f, "Hand"}}));
    auto set = ReadSet(R"({ "name": "D", "parameters": [ { "name": "Wave", "type": "trigger" } ],
        "states": [ { "name": "Walk", "clip": "d/walk.clip.json", "speed": 1.3 },
                    { "name": "Wave", "clip": "d/wave.clip.json" } ],
        "transitions": [
          { "from": "Walk", "to": "Wave", "duration": 0.1, "conditions": [ { "parameter": "Wave", "op": "trigger" } ] },
          { "from": "Wave", "to": "Walk", "duration": 0.15, "exitTime": 0.8, "conditions": [] } ] })");
    AnimationSystem::Get().SetFocus({0, 0, 0});
    AnimationSystem::Get().SetFarRate({16, 4, 24, 8});
    // Near twins, then far ones in each slower band, each pair started a little apart.
    std::vector<Animator*> near;
    std::vector<Animator*> far;
    for (float distance : {20.0f, 100.0f}) {
        for (int k = 0; k < 6; ++k) {
            SceneObject* n = MakeRig("Near");
            n->GetTransform()->SetPosition({1, 0, static_cast<float>(k)});
            near.push_back(AnimatorOn(n, set));
            SceneObject* f = MakeRig("Far");
            f->GetTransform()->SetPosition({distance, 0, static_cast<float>(k)});
            far.push_back(AnimatorOn(f, set));
        }
    }
    std::vector<std::vector<std::pair<int, std::string>>> nearEvents(near.size()), farEvents(far.size());
    int frame = 0;
    for (size_t i = 0; i < near.size(); ++i) {
        near[i]->OnClipEvent.Subscribe(
            [&, i](const std::string& e) { nearEvents[i].emplace_back(frame, e); });
        far[i]->OnClipEvent.Subscribe([&, i](const std::string& e) { farEvents[i].emplace_back(frame, e); });
    }
    bool dozed = false;
    for (frame = 0; frame < 360; ++frame) {
        for (size_t i = 0; i < near.size(); ++i) {
            // A pair starts later than the one before it, so the pairs are out of step.
            if (c.wave(frame - static_cast<int>(7 * (i % 6)))) {
                near[i]->SetTrigger("Wave");
                far[i]->SetTrigger("Wave");
            }
        }
        Frames(1, c.delta(frame));
        dozed = dozed || AnimationSystem::Get().SleepingCount() > 0;
        for (size_t i = 0; i < near.size(); ++i) {
            ASSERT_EQ(far[i]->CurrentStateName(), near[i]->CurrentStateName())
                << "pair " << i << " frame " << frame;
            ASSERT_EQ(far[i]->IsInTransition(), near[i]->IsInTransition())
                << "pair " << i << " frame " << frame;
            if (frame % 10 == 9) {
                ASSERT_EQ(far[i]->NormalizedTime(), near[i]->NormalizedTime())
                    << "pair " << i << " frame " << frame;
            }
        }
    }
    EXPECT_TRUE(dozed) << "no far animator dozed: the case tests nothing";
    for (size_t i = 0; i < near.size(); ++i) {
        EXPECT_FALSE(nearEvents[i].empty());
        EXPECT_EQ(farEvents[i], nearEvents[i]) << "pair " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, AnimationDozeTest,
                         ::testing::Values(DozeCase{"SteadyFrames", [](int) { return 1.0 / 60; },
                                                    [](int frame) { return frame == 100; }},
                                           // A frame longer than the way to the next event wakes it in time.
                                           DozeCase{"UnevenLongAndPausedFrames",
                                                    [](int frame) {
                                                        static const double steps[] = {
                                                            1.0 / 60, 1.0 / 30, 0, 0.3, 1.0 / 144, 0.12};
                                                        return steps[frame % 6];
                                                    },
                                                    [](int frame) { return frame == 50 || frame == 200; }},
                                           DozeCase{"WavedOften",
                                                    [](int frame) { return frame % 2 ? 1.0 / 60 : 1.0 / 45; },
                                                    [](int frame) { return frame > 0 && frame % 37 == 0; }}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
