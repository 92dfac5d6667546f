/*
 * Drives sequences through a real host, one frame at a time, and compares the animated value and
 * the recorded callback names with a timeline that can be worked out on paper. Children are mostly
 * linear tweens of one shared float, so the value alone tells which child is playing and how far
 * it has got. A child reads its start value when the timeline reaches it, which is why chained
 * steps continue from each other. Building comes first: once a sequence or tween has begun to
 * play, adding it or adding to it is refused with a logged error.
 */
#include "TweenFixture.h"

namespace Platform::TweenTests {

// The helper below hides the fixture's constant of the same name. Frames still advances by 0.1 by
// default, because a default argument is looked up where it was declared.
class Sequences : public TweenFixture {
protected:
    // A linear tween of `value` to `end`, logging when it completes.
    Tween Step(float end, float duration, std::string name) {
        // Linear easing makes the value proportional to the time played, so the expected numbers
        // in the tests are simple fractions.
        return FloatTween(end, duration).SetEase(Ease::Linear).OnComplete(Note(std::move(name)));
    }
};

TEST_F(Sequences, AppendedTweensPlayOneAfterAnotherFromWhereTheLastEnded) {
    Sequence s = Tweens::CreateSequence().Append(Step(1, 0.5f, "up")).Append(Step(0, 0.5f, "down"));
    s.OnComplete(Note("sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    Frames(3);
    // At 0.3 s the first step is 0.3 / 0.5 of the way from 0 to 1.
    EXPECT_NEAR(value, 0.6f, 1e-5f) << "the second has not touched the value yet";
    Frames(4);
    // At 0.7 s the second step has run 0.2 of its 0.5 s, so the value is 1 - 0.4 = 0.6. Had it
    // read its start while being built, it would run from 0 to 0.
    EXPECT_NEAR(value, 0.6f, 1e-5f) << "it read its start (1) when reached";
    Frames(3);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"up", "down", "sequence"}));
    EXPECT_FALSE(s.IsActive());
}

// The timeline is: a pause to 0.2, "a" from 0.2 to 0.6 with the joined tween from 0.2 to 0.4, a
// callback at 0.25, and the inserted tween at 1.0 whose delay makes it move from 1.1 to 1.3. An
// append goes to the current end, so "last" lands at 1.3.
TEST_F(Sequences, InsertJoinCallbacksAndIntervalsLandAtTheirTimes) {
    float other = 0;
    Sequence s = Tweens::CreateSequence();
    s.AppendInterval(0.2f)
        .Append(Step(1, 0.4f, "a"))
        .Join(
            Tweens::To([&] { return other; }, [&](float v) { other = v; }, 2.0f, 0.2f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, Note("callback"))
        .Insert(1.0f, FloatTween(5, 0.2f).SetEase(Ease::Linear).SetDelay(0.1f))
        .AppendCallback(Note("last"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.3f);
    Frames(3);
    // At 0.3 s "a" has run 0.1 of 0.4 s, and the joined tween 0.1 of 0.2 s on its way to 2.
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    EXPECT_NEAR(other, 1, 1e-5f) << "joined from the same start";
    EXPECT_EQ(events, std::vector<std::string>{"callback"});
    Frames(3);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(other, 2);
    Frames(4);
    EXPECT_EQ(value, 1) << "the inserted tween waits out its delay on the timeline";
    Frames(2);
    // At 1.2 s the inserted tween is half way from 1 to 5.
    EXPECT_NEAR(value, 3, 1e-4f);
    Frames(2);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "a", "last"}));
}

TEST_F(Sequences, ABigStepStillRunsEveryChildInTimelineOrder) {
    Sequence s = Tweens::CreateSequence()
                     .Append(Step(1, 0.1f, "a"))
                     .Append(Step(2, 0.1f, "b"))
                     .Append(Step(3, 0.1f, "c"));
    // One frame of 0.3 s spans all three children. Each must still start, finish and report in
    // turn, or a later one would read a wrong start.
    Frames(1, 0.3);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, ARestartLoopRewindsAndAYoyoLoopPlaysBack) {
    Sequence restart = Tweens::CreateSequence().Append(Step(1, 0.5f, "up")).Append(Step(2, 0.5f, "on"));
    restart.SetLoops(2, LoopType::Restart);
    Frames(12);
    // At 1.2 s the second repetition is 0.2 s old, and 0.2 / 0.5 of the way from 0 to 1 is 0.4.
    // Without the rewind it would continue from 2.
    EXPECT_NEAR(value, 0.4f, 1e-5f) << "second repetition from the very start";
    Frames(8);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"up", "on", "up", "on"}));

    events.clear();
    // The value is put back by hand, since the next sequence reads its start from it.
    value = 0;
    Sequence yoyo = Tweens::CreateSequence()
                        .Append(Step(1, 0.5f, "up"))
                        .AppendCallback(Note("middle"))
                        .Append(Step(2, 0.5f, "on"));
    yoyo.SetLoops(2, LoopType::Yoyo);
    Frames(13);
    // At 1.3 s the way back has used 0.3 s, which is position 0.7 on the timeline: 0.2 s into the
    // second step, so 1 + 0.4.
    EXPECT_NEAR(value, 1.4f, 1e-5f);
    Frames(7);
    EXPECT_EQ(value, 0) << "back at the start";
    // Each name appears once, because playing backwards runs neither the children's completions
    // nor the callback in the middle.
    EXPECT_EQ(events, (std::vector<std::string>{"up", "middle", "on"}));
}

TEST_F(Sequences, ASequenceIsOneTweenForPauseKillAndComplete) {
    Transform* t = NewTransform();
    // A pulse: up to 1.1 and back to 1, the way a button animates.
    Sequence pulse =
        Tweens::CreateSequence().Append(Tweens::Scale(t, 1.1f, 0.5f)).Append(Tweens::Scale(t, 1, 0.5f));
    pulse.SetUpdate(true).OnComplete(Note("pulse"));
    // With time stopped, only a tween set to unscaled time can still move.
    Time::SetTimeScale(0);
    Frames(3);
    EXPECT_GT(t->LocalScale().x, 1.0f) << "unscaled sequences play during a pause";
    pulse.Pause();
    glm::vec3 held = t->LocalScale();
    Frames(3);
    EXPECT_EQ(t->LocalScale(), held);
    pulse.Play();
    pulse.Kill(true);
    // Completing on kill goes to the end of the whole sequence, which is the second child's end of
    // 1, not the 1.1 of the child that was playing.
    EXPECT_EQ(t->LocalScale(), glm::vec3(1));
    EXPECT_EQ(events, std::vector<std::string>{"pulse"});

    // A second pulse killed half way stays where it is, and so does every child.
    Sequence second =
        Tweens::CreateSequence().Append(Tweens::Scale(t, 1.1f, 0.5f)).Append(Tweens::Scale(t, 1, 0.5f));
    Frames(2);
    second.Kill();
    held = t->LocalScale();
    Frames(10);
    EXPECT_EQ(t->LocalScale(), held);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(Sequences, ChildrenAreCommandedOnlyThroughTheirSequence) {
    Tween child = Step(1, 1, "child");
    Sequence s = Tweens::CreateSequence().Append(child);
    EXPECT_TRUE(child.IsNested());
    child.Kill();
    child.Pause();
    EXPECT_TRUE(child.IsActive());
    // One warning for the kill and one for the pause; both are ignored, since a child stopped
    // alone would leave a hole in the timeline.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    s.Pause();
    EXPECT_FALSE(child.IsPlaying()) << "a child plays when its sequence plays";
    s.Kill();
    EXPECT_FALSE(child.IsActive());
}

TEST_F(Sequences, BuildingRulesAreEnforcedWithClearErrors) {
    Tween played = FloatTween(1, 1);
    // A single frame is enough to count as started, and from then on the tween can't be moved onto
    // another timeline.
    Frames(1);
    Tweens::CreateSequence().Append(played);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sequence.Append: the tween has already started playing."));
    EXPECT_FALSE(played.IsNested());

    Sequence inner = Tweens::CreateSequence().Append(Step(2, 0.2f, "inner"));
    Sequence outer = Tweens::CreateSequence().Append(inner);
    // This would close a ring of two sequences, each waiting for the other to give its length.
    inner.Append(outer);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sequence.Append: a sequence cannot contain itself."));
    Tweens::CreateSequence().Append(inner);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sequence.Append: the tween is already in a sequence."));

    Frames(1);
    outer.Append(Step(3, 0.1f, "late"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sequence.Append: the sequence has already started playing."));

    Tween endless = Step(9, 0.1f, "endless").SetLoops(-1);
    Sequence withEndless = Tweens::CreateSequence().Append(endless);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Sequence.Append: an endless loop inside a sequence plays once."));
    // An endless child would make the length infinite and everything after it unreachable, so it
    // counts as one repetition.
    EXPECT_FLOAT_EQ(withEndless.Duration(), 0.1f);
}

TEST_F(Sequences, NestedSequencesPlayInsideTheirParent) {
    Sequence inner = Tweens::CreateSequence().Append(Step(1, 0.2f, "a")).Append(Step(2, 0.2f, "b"));
    Sequence outer = Tweens::CreateSequence().AppendInterval(0.1f).Append(inner).Append(Step(0, 0.1f, "c"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.6f);
    Frames(4);
    // At 0.4 s the inner sequence is 0.3 s old, half way through "b" from 1 to 2.
    EXPECT_NEAR(value, 1.5f, 1e-4f);
    Frames(2);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(Sequences, ADestroyedChildTargetDropsOnlyThatChild) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    Sequence s = Tweens::CreateSequence()
                     .Append(Tweens::MoveLocal(a, {1, 0, 0}, 0.2f))
                     .Join(Tweens::MoveLocal(b, {2, 0, 0}, 0.2f));
    Frames(1);
    // The target goes away while its child is half played. The other child must reach its end and
    // the sequence must still finish.
    SceneObject::DestroyImmediate(a->GetSceneObject());
    Frames(2);
    EXPECT_EQ(b->LocalPosition(), glm::vec3(2, 0, 0));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, AnEmptySequenceCompletesAtOnce) {
    Sequence s = Tweens::CreateSequence().OnComplete(Note("done"));
    // With no children the length is zero, so the first frame completes it and ends the handle.
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"done"});
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, DelayedCallsRunAfterTheirDelay) {
    Tween call = Tweens::DelayedCall(0.25f, Note("called"));
    // After 0.2 s the delay of 0.25 has not passed. The call then runs in the frame that crosses
    // it, at 0.3, so it can be late by up to one frame.
    Frames(2);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(call.IsPlaying());
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"called"});
}

} // namespace Platform::TweenTests
