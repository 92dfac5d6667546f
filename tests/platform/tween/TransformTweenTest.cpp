/*
 * Runs tweens against real transforms in a scene host: movement, rotation, scale, colour, shakes,
 * and what happens when a target is destroyed half way. A tween is created, some frames are
 * played, and the transform is compared with the value expected at that time. Rotations are mostly
 * compared by the angle between them, because one orientation has many sets of Euler angles. A
 * tween bound to an object must stop touching it as soon as that object is gone, and a shake must
 * give back the exact position it started from.
 */
#include "TweenFixture.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Random.h"
#include "platform/math/Rotation.h"

#include <glm/geometric.hpp>

namespace Platform::TweenTests {

using TransformTweens = TweenFixture;

namespace {
float ZAngle(const Transform* t) {
    // The tests expect a turn of -45 degrees to read as 315 here.
    return Rotation::EulerAngles(t->LocalRotation()).z;
}
} // namespace

TEST_F(TransformTweens, PositionsAndScaleReachTheirEnds) {
    Transform* parent = NewTransform("Parent");
    parent->SetPosition({10, 0, 0});
    Transform* child = SceneObject::Create("Child", parent)->GetTransform();
    // The end is a world position. With the parent at x = 10, the child's local x has to finish at
    // -10.
    Tweens::Move(child, {0, 2, 0}, 0.5f);
    Transform* other = NewTransform("Other");
    // The last argument turns on snapping. After 0.2 s the plain value is 1.4 * 0.4 = 0.56, which
    // rounds to 1, and the end of 1.4 rounds to 1 as well.
    Tweens::MoveLocal(other, {1.4f, 0, 0}, 0.5f, true).SetEase(Ease::Linear);
    Tweens::Scale(other, 3, 0.5f);
    Frames(2);
    EXPECT_EQ(other->LocalPosition().x, 1) << "snapped to whole units";
    Frames(3);
    EXPECT_NEAR(glm::length(child->Position() - glm::vec3(0, 2, 0)), 0, 1e-5f);
    EXPECT_NEAR(child->LocalPosition().x, -10, 1e-5f);
    EXPECT_EQ(other->LocalScale(), glm::vec3(3));
    EXPECT_EQ(other->LocalPosition().x, 1);
}

TEST_F(TransformTweens, ShortestRotationTakesTheShortWay) {
    Transform* t = NewTransform();
    Tweens::RotateLocal(t, glm::vec3(0, 0, 270), 1, RotateMode::Shortest).SetEase(Ease::Linear);
    Frames(5);
    // From 0 to 270 the short way is -90 degrees, so half way is -45. Going the long way would
    // read 135 here.
    EXPECT_NEAR(ZAngle(t), 315, 1e-2f) << "half way the short way round, through -45";
    Frames(5);
    // Compared as an angle between rotations, because -90 and 270 are the same orientation.
    EXPECT_NEAR(Rotation::Angle(t->LocalRotation(), Rotation::Euler(0, 0, 270)), 0, 1e-2f);
}

// Two whole turns finish in the orientation they began with, so the end alone can't show that
// anything turned. The test adds up the change in every frame instead.
TEST_F(TransformTweens, FullAngleRotationTurnsThroughEveryDegree) {
    Transform* t = NewTransform();
    Tweens::RotateLocal(t, glm::vec3(0, 0, 720), 1, RotateMode::FullAngle).SetEase(Ease::Linear);
    float turned = 0;
    float last = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1, 0.05);
        float z = ZAngle(t);
        // The difference is taken the short way round, which is right only while a frame turns
        // less than 180 degrees. One second in 20 frames keeps it at 36.
        turned += Mathf::DeltaAngle(last, z);
        last = z;
    }
    EXPECT_NEAR(turned, 720, 0.1f) << "two whole turns in steps of 36 degrees";
}

TEST_F(TransformTweens, FullAngleFromAnExplicitStartKeepsAnglesBeyond360) {
    Transform* t = NewTransform();
    // The show animation of a rotating element: from start + offset back to the start.
    Tweens::RotateLocal(t, glm::vec3(0, 0, 10), 1, RotateMode::FullAngle)
        .SetEase(Ease::Linear)
        .From(glm::vec3(0, 0, 10 + 540));
    // The start of 550 degrees is the same orientation as 550 - 360 = 190. It shows before any
    // frame has been played.
    EXPECT_NEAR(Rotation::Angle(t->LocalRotation(), Rotation::Euler(0, 0, 190)), 0, 1e-2f) << "jumps at once";
    Frames(5);
    // The middle of 550 and 10 is 280. If the start had been reduced to 190 first, half way would
    // be 100.
    EXPECT_NEAR(ZAngle(t), 280, 1e-2f) << "550 -> 10 passes 280 half way";
}

TEST_F(TransformTweens, IncrementalFullAngleSpinKeepsTurning) {
    Transform* t = NewTransform();
    Tweens::RotateLocal(t, glm::vec3(0, 360, 0), 1, RotateMode::FullAngle)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // This is 2.5 s, so two whole turns and a half, which leaves the object at 180 degrees.
    Frames(25, 0.1);
    EXPECT_NEAR(Rotation::Angle(t->LocalRotation(), Rotation::Euler(0, 180, 0)), 0, 0.05f);
    // After thousands of turns the spin is as exact as the first one.
    TweenManager::Get().Update(0, 0);
    // These steps add 25000 whole turns, so the orientation must not change. A spin that added a
    // small rotation to the last one each frame would have drifted by now.
    for (int i = 0; i < 100000; ++i) {
        TweenManager::Get().Update(0.25f, 0.25f);
    }
    EXPECT_NEAR(Rotation::Angle(t->LocalRotation(), Rotation::Euler(0, 180, 0)), 0, 0.05f);
}

TEST_F(TransformTweens, FromJumpsAtOnceAndAnimatesBackToTheCurrentValue) {
    Transform* t = NewTransform();
    t->SetLocalScale(glm::vec3(1));
    // Without an argument the given value becomes the start and the current value the end: it
    // plays from 0 back to 1.
    Tweens::Scale(t, 0, 0.25f).From();
    EXPECT_EQ(t->LocalScale(), glm::vec3(0));
    Frames(3);
    EXPECT_EQ(t->LocalScale(), glm::vec3(1));

    // A fixed start holds through the delay, whatever moves the property meanwhile.
    Tweens::Scale(t, 1, 0.2f).SetDelay(0.3f).SetEase(Ease::Linear).From(glm::vec3(0.5f));
    EXPECT_EQ(t->LocalScale(), glm::vec3(0.5f));
    Frames(3);
    EXPECT_EQ(t->LocalScale(), glm::vec3(0.5f));
    Frames(1);
    // The fourth frame is the first past the delay, 0.1 of 0.2 s, so half way from 0.5 to 1.
    EXPECT_NEAR(t->LocalScale().x, 0.75f, 1e-5f);
    Frames(1);

    // A single float is given as the start of a scale, which has three components. It is refused
    // and logged, and the tween is kept.
    Tween bad = Tweens::Scale(t, 2, 0.25f).From(1.0f);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Tween.From: the start value does not fit the animated property."));
    EXPECT_TRUE(bad.IsActive()) << "the tween still plays, from the current value";
}

TEST_F(TransformTweens, RelativeEndsCountFromTheStart) {
    Transform* t = NewTransform();
    t->SetLocalPosition({1, 1, 1});
    Tweens::MoveLocal(t, {0, 2, 0}, 0.2f).SetRelative();
    Frames(3);
    // The given end is added to the start: (1, 1, 1) + (0, 2, 0).
    EXPECT_EQ(t->LocalPosition(), glm::vec3(1, 3, 1));
}

TEST_F(TransformTweens, ColourAndAlphaByGetterAndSetter) {
    Color c{1, 0, 0, 1};
    Tweens::To([&] { return c; }, [&](const Color& v) { c = v; }, Color(0, 0, 1, 0), 1).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.b, 0.5f, 1e-5f);
    Frames(5);
    EXPECT_EQ(c, Color(0, 0, 1, 0));

    Color tint{0.2f, 0.3f, 0.4f, 0};
    Tweens::ToAlpha([&] { return tint; }, [&](const Color& v) { tint = v; }, 0.35f, 0.5f);
    // Written after the tween was created. The change survives only if each step reads the colour
    // again and replaces just its alpha.
    tint.r = 0.9f; // other writers keep their channels
    Frames(5);
    EXPECT_EQ(tint, Color(0.9f, 0.3f, 0.4f, 0.35f));
}

// --- targets ---------------------------------------------------------------

namespace {
// Destroys its own object in its first update, as a pooled pickup or an enemy might.
class SelfDestroyer : public Behaviour {
protected:
    // The destroy is deferred, so the object is still there for the rest of the frame in which it
    // asks for this.
    void Update() override { SceneObject::Destroy(GetSceneObject()); }
};
} // namespace

TEST_F(TransformTweens, ADestroyedTargetEndsItsTweensWithoutWritesOrCallbacks) {
    Transform* t = NewTransform();
    Tween move = Tweens::MoveLocal(t, {5, 0, 0}, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
    Tween shake = Tweens::ShakeLocalPosition(t, 1, 1);
    // Both tweens have to be under way first, so that there are writes and callbacks that could go
    // wrong after the destroy.
    Frames(2);
    SceneObject::DestroyImmediate(t->GetSceneObject());
    EXPECT_FALSE(move.IsActive()) << "reads as ended at once";
    EXPECT_FALSE(shake.IsPlaying());
    // Under the address sanitizer any write to the freed transform would fail here.
    Frames(3);
    // Asking a tween to complete after its target has gone must not run its callbacks either; the
    // empty event list below covers both calls.
    move.Kill(true);
    shake.Complete();
    EXPECT_TRUE(events.empty());

    // A paused tween of a destroyed target gives its slot back too.
    Transform* held = NewTransform("Held");
    // A paused tween isn't advanced, so its dead target has to be noticed some other way than by
    // trying to write to it.
    Tweens::MoveLocal(held, {1, 1, 1}, 1).Pause();
    SceneObject::DestroyImmediate(held->GetSceneObject());
    Frames(1);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TransformTweens, ATargetDestroyedLaterInTheFrameIsStillWrittenThatFrame) {
    SceneObject* o = SceneObject::Create("Pickup");
    o->AddComponent<SelfDestroyer>();
    Transform* t = o->GetTransform();
    // Copied out during the tween's own update, since the transform no longer exists when the
    // frame returns.
    glm::vec3 seen{0};
    Tween move =
        Tweens::MoveLocal(t, {1, 0, 0}, 1).SetEase(Ease::Linear).OnUpdate([&] { seen = t->LocalPosition(); });
    Frames(1);
    EXPECT_NEAR(seen.x, 0.1f, 1e-5f) << "deferred destroys run after the tween phase";
    EXPECT_FALSE(move.IsActive());
    Frames(2);
}

TEST_F(TransformTweens, AGetterSetterTweenBoundToAComponentEndsWithIt) {
    SceneObject* o = SceneObject::Create("Holder");
    auto* b = o->AddComponent<SelfDestroyer>();
    // Disabled so that its update doesn't run and destroy the whole object before the test removes
    // just the component.
    b->SetEnabled(false);
    // The getter and setter touch only the fixture's float. The component passed first serves
    // purely as the lifetime the tween is tied to.
    Tween t = Tweens::To(
        b, [this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    Frames(1);
    SceneObject::DestroyImmediate(b);
    float before = value;
    Frames(3);
    EXPECT_EQ(value, before);
    EXPECT_FALSE(t.IsActive());
}

// --- shakes -----------------------------------------------------------------

struct ShakeCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    ShakeSettings settings;
};

class TransformShakes : public TweenFixture, public ::testing::WithParamInterface<ShakeCase> {};

// Each case plays frame by frame and is measured against the rest position, axis by axis. That the
// object moved is recorded too, since a shake doing nothing would pass the other checks.
TEST_P(TransformShakes, EndsExactlyAtRestAndStaysWithinItsStrength) {
    const ShakeSettings& s = GetParam().settings;
    Random::Seed(7);
    Transform* t = NewTransform();
    // Values such as 12.7 have no exact binary form. Adding an offset and taking it away again
    // could miss them by a rounding step, so the exact comparison at the end needs the stored
    // position to be written back.
    const glm::vec3 rest{0.3f, 12.7f, -4.1f};
    t->SetLocalPosition(rest);
    Tween shake = Tweens::ShakeLocalPosition(t, s);
    bool moved = false;
    // At most half a second of frames, left early once the shake has ended.
    for (int i = 0; i < 30 && shake.IsActive(); ++i) {
        Frames(1, 1.0 / 60);
        glm::vec3 d = glm::abs(t->LocalPosition() - rest);
        moved = moved || glm::length(d) > 1e-4f;
        EXPECT_LE(d.x, s.strength.x + 1e-4f);
        EXPECT_LE(d.y, s.strength.y + 1e-4f);
        EXPECT_LE(d.z, s.strength.z + 1e-4f);
    }
    Frames(20, 1.0 / 60);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_TRUE(moved);
    EXPECT_EQ(t->LocalPosition(), rest);
}

// Harmonic has no strength along z, so that axis must stay at rest. NoVibrato passes 0 where the
// others pass 10 to 25, and must still move and come back.
INSTANTIATE_TEST_SUITE_P(Settings, TransformShakes,
                         ::testing::Values(ShakeCase{"CameraHit",
                                                     {0.15f, glm::vec3(0.3f), 17, 90, false, true}},
                                           ShakeCase{"NoFade", {0.3f, glm::vec3(0.2f), 10, 90, false, false}},
                                           ShakeCase{"Snapping", {0.3f, glm::vec3(2.0f), 10, 90, true, true}},
                                           ShakeCase{"Harmonic",
                                                     {0.3f, glm::vec3(0.5f, 0.5f, 0), 25, 45, false, true,
                                                      ShakeRandomness::Harmonic}},
                                           ShakeCase{"NoVibrato", {0.2f, glm::vec3(1), 0, 180, false, true}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TransformTweens, ShakesKilledWithCompletionNeverDriftFromRest) {
    Transform* t = NewTransform();
    const glm::vec3 rest{1, 2, 3};
    t->SetLocalPosition(rest);
    Tween shake;
    // Shakes requested faster than they finish, each replacing the last.
    for (int i = 0; i < 20; ++i) {
        if (shake.IsActive() && shake.IsPlaying()) {
            // Completing puts the object back at rest before the next shake reads its starting
            // position. A plain kill would leave it displaced, and every new shake would take that
            // as its rest.
            shake.Kill(true);
        }
        EXPECT_EQ(t->LocalPosition(), rest);
        shake = Tweens::ShakeLocalPosition(t, 0.15f, 0.2f, 15);
        // Plays one, two or three frames in turn, at most 0.05 s, so a shake of 0.15 s is always
        // cut short.
        Frames(i % 3 + 1, 1.0 / 60);
    }
    Frames(20, 1.0 / 60);
    EXPECT_EQ(t->LocalPosition(), rest);
}

TEST_F(TransformTweens, AScaledShakeWaitsOutAPause) {
    Transform* t = NewTransform();
    Time::SetTimeScale(0);
    Tweens::ShakeLocalPosition(t, 0.15f, 0.3f, 17);
    // A full second of frames passes, far longer than the shake, so one running on unscaled time
    // would already be over.
    Frames(10);
    EXPECT_EQ(t->LocalPosition(), glm::vec3(0));
    Time::SetTimeScale(1);
    Frames(1, 1.0 / 60);
    EXPECT_NE(t->LocalPosition(), glm::vec3(0));
}

TEST_F(TransformTweens, ShakesRepeatWithTheSameSeed) {
    auto run = [this](uint64_t seed) {
        // Seeded before the shake is created, so that its random numbers come from a known state.
        // The new object starts at the same place each time, which makes the positions comparable.
        Random::Seed(seed);
        Transform* t = NewTransform();
        Tweens::ShakePosition(t, ShakeSettings{});
        Frames(3);
        return t->Position();
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

} // namespace Platform::TweenTests
