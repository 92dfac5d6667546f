// The hammer loop: its timeline, its aim, what it hits on the way out and back, and that
// a pause or a thrower that stops mid-throw leave nothing half-done.
#include "game/skills/TorSkill.h"
#include "game/skills/SeparateTrigger.h"
#include "game/skills/SkillDamage.h"
#include "platform/core/Time.h"
#include "tests/game/enemies/EnemyFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace Game;

namespace {

// Builds a hero with a hand and an inactive skill that owns a move pivot and a hammer. A test
// places its enemies, adjusts fields, then switches the skill object on to begin the loop. The
// listeners keep the times of throw starts and ends and the enemies hit, in order, so the tests
// check the timeline from outside.
class HammerTest : public EnemyTest::EnemyFixture {
protected:
    void SetUp() override {
        Build();
        Platform::SceneObject* handObject = Platform::SceneObject::Create("RightHand", hero->GetTransform());
        handObject->GetTransform()->SetLocalPosition({-0.4f, 1, 0});
        hand = handObject->GetTransform();
        GameTest::Field<Platform::Ref<Platform::Transform>>(
            GameTest::Field<Player::PlayerPivots>(*hero, "Pivots"), "RightHand") = hand;

        Platform::SceneObject* skillObject =
            Platform::SceneObject::Create("SnoreHammer", hero->GetTransform());
        // Switched off before TorSkill is added, so every field below is set before the skill
        // first runs.
        skillObject->SetActive(false);
        Platform::SceneObject* pivotObject =
            Platform::SceneObject::Create("MovePivot", skillObject->GetTransform());
        pivot = pivotObject->GetTransform();
        Platform::SceneObject* hammerObject =
            Platform::SceneObject::Create("Hammer", skillObject->GetTransform());
        hammerObject->SetActive(false);
        auto* volume = hammerObject->AddComponent<Platform::SphereCollider>();
        volume->SetIsTrigger(true);
        volume->SetRadius(0.6f);
        hammer = hammerObject->AddComponent<SeparateTrigger>();

        skill = skillObject->AddComponent<TorSkill>();
        // The body part and the hand pivot set above belong together: the hammer is expected back
        // under this hand when a throw ends.
        GameTest::Field<SkillInfo::EPartOfBody>(GameTest::Field<SkillInfo>(*skill, "Info"), "PartOfBody") =
            SkillInfo::EPartOfBody::RightHand;
        GameTest::Field<Platform::Ref<SeparateTrigger>>(*skill, "_throwObject") = hammer;
        GameTest::Field<Platform::Ref<Platform::Transform>>(*skill, "_movePivot") = pivot;
        GameTest::Field<Platform::Ref<Player>>(*skill, "_player") = hero;
        GameTest::Field<Platform::LayerMask>(*skill, "_enemyMask") =
            Platform::LayerMask::Of(EnemyTest::EnemyLayer);
        // A round figure that makes hits easy to count from lost health: two hits cost 20.
        GameTest::Field<float>(*skill, "_baseDamage") = 10;
        GameTest::Field<Platform::Callbacks>(*skill, "_onAttackStart").AddListener([this] {
            starts.push_back(Platform::Time::TimeSinceStart());
        });
        // Raised when a throw is over and the wait begins, so the times in ends mark the return of
        // the hammer.
        skill->OnStartInterval.Subscribe([this] { ends.push_back(Platform::Time::TimeSinceStart()); });
        // The hit event is shared by all skills and outlives the fixture. The token is kept so
        // TearDown can remove this listener, which would otherwise hold a dangling pointer to the
        // finished test.
        _hitToken = SkillDamage::OnHit().Subscribe([this](const SkillDamage::Hit& hit) {
            hits.push_back(hit.enemy);
            EXPECT_EQ(hit.skill, skill);
        });
    }
    void TearDown() override {
        SkillDamage::OnHit().Unsubscribe(_hitToken);
        // The time scale is global, and a pause test that stops at a failed ASSERT could leave it
        // at 0 for the next test.
        Platform::Time::SetTimeScale(1);
    }

    // Brings the yaw into one turn. fmod keeps the sign, so -90 stays -90 and becomes 270, while
    // 725 becomes 5.
    float Yaw() const {
        float yaw = std::fmod(skill->GetTransform()->EulerAngles().y, 360.0f);
        return yaw < 0 ? yaw + 360 : yaw;
    }

    Platform::Transform* hand = nullptr;
    Platform::Transform* pivot = nullptr;
    SeparateTrigger* hammer = nullptr;
    TorSkill* skill = nullptr;
    std::vector<double> starts;
    std::vector<double> ends;
    std::vector<const Enemy*> hits;

private:
    Platform::EventToken _hitToken;
};

TEST_F(HammerTest, TheFarEndIsReachedAfterOneSecondTheThrowEndsAtTwoAndTheNextStartsFiveLater) {
    EnemyAt({0, 0, 4});
    skill->GetSceneObject()->SetActive(true);
    Play(0.1);
    ASSERT_EQ(starts.size(), 1u);
    const double t0 = starts[0];
    EXPECT_NEAR(Yaw(), 0, 0.5f) << "aimed at the enemy straight ahead";
    // Plays only what is left until one second after the start. With a start at 0.02 and the clock
    // at 0.1, that is 0.92 seconds.
    Play(t0 + 1.0 - Platform::Time::TimeSinceStart());
    // Measured from the skill, so the hero's own position does not matter. At the turning point
    // the pivot is ten units ahead and back on the centre line.
    glm::vec3 out = pivot->Position() - skill->GetTransform()->Position();
    EXPECT_NEAR(out.z, 10, 0.1f);
    EXPECT_NEAR(out.x, 0, 0.1f);
    // In flight the hammer hangs on the moving pivot with its collider on; at the end it returns
    // to the hand with the collider off.
    EXPECT_EQ(hammer->GetTransform()->Parent(), pivot);
    EXPECT_TRUE(hammer->OwnCollider()->Enabled());
    Play(1.1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0] - t0, 2, 0.05);
    EXPECT_EQ(hammer->GetTransform()->Parent(), hand);
    EXPECT_FALSE(hammer->OwnCollider()->Enabled());
    Play(5);
    ASSERT_EQ(starts.size(), 2u);
    // Two seconds of throw and five of waiting put the second start at 7.
    EXPECT_NEAR(starts[1] - t0, 7, 0.05);
}

TEST_F(HammerTest,
       WithNobodyWithinFiveTheLoopPointsAWholeNumberOfDegreesAnywhereAndAnEnemyAtEightIsNotAimedAt) {
    EnemyAt({8, 0, 0});
    // Shortens the wait, so six throws take about 2.1 seconds each.
    GameTest::Field<float>(*skill, "_baseInterval") = 0.1f;
    skill->GetSceneObject()->SetActive(true);
    std::vector<float> yaws;
    for (int i = 0; i < 6; ++i) {
        size_t before = starts.size();
        // Steps single frames and stops at the one in which a throw starts, so the yaw is read
        // right after aiming. The limit of 300 frames, five seconds, turns a missing throw into a
        // failure instead of an endless loop.
        for (int f = 0; f < 5 * 60 && starts.size() == before; ++f) {
            _host.Frame(1.0 / 60);
        }
        ASSERT_EQ(starts.size(), before + 1);
        yaws.push_back(Yaw());
    }
    for (float yaw : yaws) {
        EXPECT_NEAR(yaw, std::round(yaw), 0.01f);
        EXPECT_GE(yaw, 0);
        EXPECT_LT(yaw, 360);
    }
    // Aiming at the enemy at x = 8 would give 90 degrees each time, so two different yaws rule
    // that out.
    EXPECT_NE(yaws[0], yaws[1]);
}

TEST_F(HammerTest, AnEnemyOnTheLoopBeyondTheAimIsHitAndOnePassThroughOneEnemyIsOneHit) {
    // The near one at three units decides the aim; the far one stands where the loop turns
    // back (x = 1.2 at eight units out), outside the aim's reach.
    Enemy* nearOne = EnemyAt({0, 0, 3});
    Enemy* farOne = EnemyAt({1.2f, 0, 8});
    skill->GetSceneObject()->SetActive(true);
    // Long enough for one full throw of two seconds, and well short of the next.
    Play(2.2);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), farOne), 1);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), nearOne), 0) << "the loop passes beside it";
}

TEST_F(HammerTest, AnEnemyInTheMiddleOfANarrowLoopIsHitOnTheWayOutAndAgainOnTheWayBack) {
    // A narrow loop keeps both halves close to the centre line, so the enemy halfway along is
    // touched in each direction.
    GameTest::Field<float>(*skill, "_amplitude") = 1;
    Enemy* enemy = EnemyAt({0, 0, 5});
    skill->GetSceneObject()->SetActive(true);
    // By now the hammer is near its far end and has passed the enemy once; the next 1.2 seconds
    // cover the way back.
    Play(1);
    EXPECT_EQ(hits, (std::vector<const Enemy*>{enemy}));
    Play(1.2);
    EXPECT_EQ(hits, (std::vector<const Enemy*>{enemy, enemy}));
    EXPECT_FLOAT_EQ(enemy->Health()->CurrentHealth(), enemy->Health()->MaxHealth() - 20);
}

TEST_F(HammerTest, NothingMovesOrHitsInAPause) {
    Enemy* enemy = EnemyAt({0, 0, 5});
    GameTest::Field<float>(*skill, "_amplitude") = 1;
    skill->GetSceneObject()->SetActive(true);
    // Stops the throw on its way out, before it reaches the enemy at five units.
    Play(0.3);
    Platform::Time::SetTimeScale(0);
    glm::vec3 held = pivot->Position();
    // Frames still run but game time stands still. The position is compared exactly, because even
    // a tiny drift would mean that something moved.
    Play(3);
    EXPECT_EQ(pivot->Position(), held);
    EXPECT_TRUE(hits.empty());
    Platform::Time::SetTimeScale(1);
    // The 0.3 seconds before the pause and these two complete the throw, with the same two hits as
    // without a pause.
    Play(2);
    EXPECT_EQ(hits, (std::vector<const Enemy*>{enemy, enemy}));
    ASSERT_EQ(ends.size(), 1u);
}

TEST_F(HammerTest, ASkillTakenInAPauseThrowsOnlyOnceTimeRuns) {
    // The hand is at x = -0.4 and the hammer's radius is 0.6, so a hammer at the hand reaches
    // exactly to x = -1, where this enemy stands.
    Enemy* close = EnemyAt({-1, 0, 0});
    Platform::Time::SetTimeScale(0);
    skill->GetSceneObject()->SetActive(true);
    Play(1);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(hits.empty()) << "an enemy at the hero's hand is not hit by a throw frozen there";
    Platform::Time::SetTimeScale(1);
    Play(0.1);
    EXPECT_EQ(starts.size(), 1u);
    (void)close;
}

TEST_F(HammerTest, AThrowerStoppedMidThrowLeavesTheObjectWhereItIsHitsNoMoreAndThrowsAgainOnceBack) {
    Enemy* enemy = EnemyAt({0, 0, 5});
    GameTest::Field<float>(*skill, "_amplitude") = 1;
    skill->GetSceneObject()->SetActive(true);
    // Late enough for the outward hit at five units, but before the turning point.
    Play(0.7);
    ASSERT_EQ(hits.size(), 1u);
    glm::vec3 caught = hammer->GetTransform()->Position();
    skill->GetSceneObject()->SetActive(false);
    // Longer than the rest of the throw would take, so any movement or hit that survived the stop
    // would show.
    Play(3);
    EXPECT_EQ(hammer->GetTransform()->Position(), caught);
    EXPECT_FALSE(hammer->OwnCollider()->Enabled());
    EXPECT_EQ(hits.size(), 1u);
    // A broken-off throw does not report an end, so the single end counted below belongs to the
    // second throw.
    EXPECT_TRUE(ends.empty());
    skill->GetSceneObject()->SetActive(true);
    Play(0.1);
    // Switching the skill back on starts a new throw at once, without waiting out an interval.
    EXPECT_EQ(starts.size(), 2u);
    Play(2.1);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_GE(std::count(hits.begin(), hits.end(), enemy), 2);
}

TEST_F(HammerTest, DamageAddsAndTheIntervalStopsAtATenthOfASecond) {
    // A separate skill with no fields set, since the fixture's own has its base damage changed to
    // 10; this one shows the defaults of 100 and 5.
    Platform::SceneObject* fresh = Platform::SceneObject::Create("Fresh");
    fresh->SetActive(false);
    auto* s = fresh->AddComponent<TorSkill>();
    Platform::LogCapture log;
    fresh->SetActive(true);
    EXPECT_FLOAT_EQ(s->CurrentDamage(), 100);
    EXPECT_FLOAT_EQ(s->CurrentInterval(), 5);
    s->IncreaseDamage(10);
    EXPECT_FLOAT_EQ(s->CurrentDamage(), 110);
    // 5 - 10 would be negative, so the interval stops at its lower limit of 0.1.
    s->ReduceInterval(10);
    EXPECT_FLOAT_EQ(s->CurrentInterval(), 0.1f);
}

} // namespace
