/*
 * Covers how tweens end: killed, completed, finished by themselves, ended from their own
 * callbacks, or left behind by a host that is gone. A handle only refers to a tween in the
 * manager, so it can outlive that tween; the calls made on a stale or empty handle here must do
 * nothing. Killing with completion first jumps to the end and reports it, while a plain kill
 * leaves the value where it is. The last test creates its hosts itself and so doesn't use the
 * shared fixture.
 */
#include "TweenFixture.h"

namespace Platform::TweenTests {

namespace {
// The guarded kill the interface code builds on top of the handle.
void KillIfActiveAndPlaying(const Tween& tween, bool complete) {
    // A paused tween is active but not playing, so it is left alone, as are finished and empty
    // handles.
    if (tween.IsActive() && tween.IsPlaying()) {
        tween.Kill(complete);
    }
}
} // namespace

using TweenKill = TweenFixture;

TEST_F(TweenKill, KillWithoutCompletingStopsWhereItIs) {
    Tween t = FloatTween(1, 1).SetEase(Ease::Linear).OnComplete(Note("complete")).OnKill(Note("kill"));
    Frames(3);
    t.Kill();
    EXPECT_NEAR(value, 0.3f, 1e-5f);
    EXPECT_FALSE(t.IsActive());
    Frames(10);
    // Ten more frames would have carried the tween past its end if it were still running.
    EXPECT_NEAR(value, 0.3f, 1e-5f);
    EXPECT_EQ(events, std::vector<std::string>{"kill"});
}

// The repetitions go 0 to 1, back to 0, and to 1 again, so an odd count ends at 1 and an even one
// would end at 0. The jump counts as an update, and its callback runs before completion and kill.
TEST_F(TweenKill, KillWithCompletionJumpsToTheEndAndRunsCallbacksInOrder) {
    Tween t = FloatTween(1, 1)
                  .SetLoops(3, LoopType::Yoyo)
                  .OnUpdate(Note("update"))
                  .OnComplete(Note("complete"))
                  .OnKill(Note("kill"));
    Frames(2);
    // Drops the updates noted by the two frames already played, leaving only what the kill itself
    // causes.
    events.clear();
    t.Kill(true);
    EXPECT_EQ(value, 1) << "three yoyo repetitions end forward";
    EXPECT_EQ(events, (std::vector<std::string>{"update", "complete", "kill"}));
}

TEST_F(TweenKill, CompletingATweenThatNeverPlayedReadsItsStartFirst) {
    value = 4;
    Tween t = FloatTween(2, 1).SetDelay(5);
    // No frame has run, so the start was never read and the delay is still pending. Completing
    // skips the delay and goes straight to the end.
    t.Complete();
    EXPECT_EQ(value, 2);
    Tween back = FloatTween(3, 1).SetRelative();
    back.Kill(true);
    // The value was 2 when the tween was completed, so the relative end is 2 + 3.
    EXPECT_EQ(value, 5) << "relative end counts from the value at completion";
}

TEST_F(TweenKill, FinishedPausedAndEmptyHandlesAreLeftAlone) {
    Tween finished = FloatTween(1, 0.1f).OnKill(Note("kill finished"));
    Frames(2);
    ASSERT_FALSE(finished.IsActive());
    events.clear();
    finished.Kill(true);
    finished.Complete();
    finished.Pause();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(finished.IsPlaying());
    // A handle to an ended tween has no duration left to report and answers 0.
    EXPECT_EQ(finished.Duration(), 0);

    Tween paused = FloatTween(10, 1).SetEase(Ease::Linear).OnComplete(Note("complete paused"));
    Frames(1);
    paused.Pause();
    KillIfActiveAndPlaying(paused, true);
    EXPECT_TRUE(paused.IsActive()) << "the guarded kill leaves a paused tween";
    // The finished tween left the value at 1, so a tenth of the way to 10 is 1 + 0.9.
    EXPECT_NEAR(value, 1.9f, 1e-5f);
    paused.Kill(true); // a direct kill still completes it
    EXPECT_EQ(value, 10);
    EXPECT_EQ(events, std::vector<std::string>{"complete paused"});

    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    empty.Kill(true);
    KillIfActiveAndPlaying(empty, false);
}

TEST_F(TweenKill, GuardedKillWithCompletionRunsTheCompletion) {
    Tween t = FloatTween(1, 1).OnComplete(Note("complete"));
    Frames(1);
    KillIfActiveAndPlaying(t, true);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
}

TEST_F(TweenKill, ATweenMayKillItselfOrReplaceItselfFromItsCallbacks) {
    Tween self;
    int updates = 0;
    // The callback refers to the variable, not a copy of the handle. It is assigned before the
    // first frame, so the callback finds the tween that is calling it.
    self = FloatTween(1, 1).OnUpdate([&] {
        if (++updates == 2) {
            self.Kill();
        }
    });
    // The replacement pattern: the completion starts the next tween in the same slot.
    Tween chain;
    float other = 0;
    chain = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.1f).OnComplete([&] {
        // This overwrites the handle of the tween whose completion is still running. The new tween
        // must survive the clean-up of the old one and play back to 0.
        chain =
            Tweens::To([&] { return other; }, [&](float v) { other = v; }, 0.0f, 0.1f).SetEase(Ease::Linear);
    });
    Frames(5);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(chain.IsActive());
}

TEST_F(TweenKill, OldHandlesNeverReachTheTweenThatReusesTheirSlot) {
    Tween first = FloatTween(1, 1);
    first.Kill();
    // Gives the manager a frame to release the killed tween, so that the next one can take its
    // slot.
    Frames(1);
    float other = 0;
    Tween second = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    first.Pause();
    first.Kill();
    EXPECT_TRUE(second.IsPlaying());
    // Comparing slots alone would call these equal, so a handle must also tell apart successive
    // tweens in one slot.
    EXPECT_FALSE(first == second);
}

TEST_F(TweenKill, CallbacksOfADestroyedOwnerAreSkipped) {
    SceneObject* owner = SceneObject::Create("Owner");
    // The owner passed with a callback guards only that callback. The tween is not tied to it and
    // still reaches its end.
    FloatTween(1, 0.1f).OnComplete(Note("complete"), owner).OnKill(Note("kill"), owner);
    SceneObject::DestroyImmediate(owner);
    Frames(2);
    EXPECT_EQ(value, 1) << "the tween itself was not bound to the owner";
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenKill, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    FloatTween(1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    float other = 0;
    Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.1f);
    Frames(1);
    // This tween was created after the throwing one, and reaches its end in the same frame only if
    // the exception doesn't leave the update loop.
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "A tween callback failed: boom"));
}

TEST_F(TweenKill, KillByTargetAndKillAll) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    Tweens::MoveLocal(a, {1, 0, 0}, 1);
    Tweens::Scale(a, 2, 1);
    Tween other = Tweens::MoveLocal(b, {0, 1, 0}, 1);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 3u);
    // Returns how many tweens it ended: the move and the scale of the first object. The second
    // object's tween is untouched.
    EXPECT_EQ(TweenManager::Get().Kill(a, true), 2);
    EXPECT_EQ(a->LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(a->LocalScale(), glm::vec3(2));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(TweenManager::Get().KillAll(), 1);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST(TweenManagerLifetime, EachHostGetsAFreshManagerAndOldHandlesGoStale) {
    Tween fromFirstHost;
    float v = 0;
    // Needs to run with no host alive, which is why this test can't use the fixture, whose host
    // exists from the start.
    EXPECT_THROW(TweenManager::Get(), std::logic_error) << "no host, no manager";
    {
        SceneHost host;
        fromFirstHost = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
        host.Frame(0.1);
    }
    // With the first host gone this gives null, where asking for the manager directly throws.
    EXPECT_EQ(TweenManager::Existing(), nullptr);
    EXPECT_FALSE(fromFirstHost.IsActive());
    SceneHost host;
    Tween fresh = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // The new manager starts with empty slots, so its first tween may well sit where the old one
    // did. The old handle must still not match it.
    EXPECT_FALSE(fromFirstHost.IsActive()) << "a handle from the old host never aliases a new tween";
    fromFirstHost.Kill();
    // The first host had already moved the value. Resetting it after the new tween is created
    // works because the start is read when the tween first plays, which gives 0.25 after a quarter
    // of a second.
    v = 0;
    host.Frame(0.25);
    EXPECT_NEAR(v, 0.25f, 1e-5f) << "the new host's tween phase runs the new manager";
    EXPECT_TRUE(fresh.IsActive());
}

} // namespace Platform::TweenTests
