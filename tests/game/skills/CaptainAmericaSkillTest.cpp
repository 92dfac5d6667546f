// The bouncing shield: who a throw hits and in which order, how long a hop takes, and
// that a pause, a vanished or reused target, or a thrower that stops mid-flight leave
// nothing half-done.
#include "game/skills/CaptainAmericaSkill.h"
#include "game/skills/CaptainAmericaShield.h"
#include "game/skills/SkillDamage.h"
#include "platform/core/Time.h"
#include "tests/game/enemies/EnemyFixture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Game;

namespace {

// Gives the fixture's hero a left hand, a shield and the skill that throws it, and records who is
// hit and how many throws have ended. Shield and skill start switched off: a test either switches
// the skill on and lets it throw, or uses the shield alone through LooseShield.
class ShieldTest : public EnemyTest::EnemyFixture {
public:
    // Public because the lambdas of the lost-target cases stand outside the class and need to
    // spawn enemies.
    Enemy* SpawnAt(glm::vec3 offset) { return EnemyAt(offset); }

protected:
    void SetUp() override {
        Build();
        Platform::SceneObject* handObject = Platform::SceneObject::Create("LeftHand", hero->GetTransform());
        handObject->GetTransform()->SetLocalPosition({0.4f, 1, 0});
        hand = handObject->GetTransform();
        // The pivots are a struct inside the player, hence the nested access. The tests expect a
        // returned shield to be a child of this very transform.
        GameTest::Field<Platform::Ref<Platform::Transform>>(
            GameTest::Field<Player::PlayerPivots>(*hero, "Pivots"), "LeftHand") = hand;

        Platform::SceneObject* shieldObject = Platform::SceneObject::Create("Shield");
        shieldObject->SetActive(false);
        shield = shieldObject->AddComponent<CaptainAmericaShield>();
        GameTest::Field<Platform::LayerMask>(*shield, "_enemyMask") =
            Platform::LayerMask::Of(EnemyTest::EnemyLayer);

        Platform::SceneObject* skillObject =
            Platform::SceneObject::Create("ShieldbearerShield", hero->GetTransform());
        // Off until a test switches it on, which is what starts the throwing; the fields below are
        // filled in before that.
        skillObject->SetActive(false);
        skill = skillObject->AddComponent<CaptainAmericaSkill>();
        GameTest::Field<Platform::Ref<CaptainAmericaShield>>(*skill, "_captainAmericaShield") = shield;
        GameTest::Field<Platform::Ref<Player>>(*skill, "_player") = hero;
        GameTest::Field<Platform::LayerMask>(*skill, "_enemyMask") =
            Platform::LayerMask::Of(EnemyTest::EnemyLayer);
        // Small hits, so that nobody dies of a chain unless a test wants it.
        GameTest::Field<float>(*skill, "_baseDamage") = 10;
        // Raised when a throw is over and the wait for the next one begins, so this counts
        // finished throws.
        skill->OnStartInterval.Subscribe([this] { ++intervals; });

        // The event is shared by the whole program and the handler holds this fixture, so the
        // token is kept for TearDown to unsubscribe; otherwise a later test's hit would call into
        // a destroyed fixture.
        _hitToken = SkillDamage::OnHit().Subscribe([this](const SkillDamage::Hit& hit) {
            hits.push_back(hit.enemy);
            EXPECT_EQ(hit.skill, skill);
        });
    }
    void TearDown() override {
        SkillDamage::OnHit().Unsubscribe(_hitToken);
        // The time scale is global too. Resetting it here covers a test that stops early while
        // paused.
        Platform::Time::SetTimeScale(1);
    }

    // A shield on its own, at `position`, for a chain of `bounces` hits.
    void LooseShield(glm::vec3 position, int bounces) {
        // The skill takes no part in this, so the number of hits and the damage are set by hand.
        shield->GetSceneObject()->SetActive(true);
        shield->GetTransform()->SetPosition(position);
        shield->SetMaxBounces(bounces);
        shield->SetDamage(10);
    }

    // Plays until the first throw is back, at most `seconds`.
    void PlayFirstThrow(double seconds = 8) {
        // Stops at the frame in which the throw ends, so a test can continue from that moment;
        // eight seconds are at most 480 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60) && intervals == 0; ++i) {
            _host.Frame(1.0 / 60);
        }
        // A failure here leaves this helper but not the test that called it.
        ASSERT_EQ(intervals, 1) << "the shield came back";
    }

    Platform::Transform* hand = nullptr;
    CaptainAmericaShield* shield = nullptr;
    CaptainAmericaSkill* skill = nullptr;
    std::vector<const Enemy*> hits;
    int intervals = 0;

private:
    Platform::EventToken _hitToken;
};

// A layout of enemies and the hits that one throw must make on them. An index may appear more than
// once in the order, since the shield can return to an enemy.
struct ChainCase {
    std::string name;
    std::vector<glm::vec3> enemies;
    int extraBounces;
    std::vector<int> order; // indices into `enemies`
};

class ShieldChainTest : public ShieldTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ShieldChainTest, OneThrowHitsTheNearestFirstThenTheNearestOtherAroundTheShield) {
    const ChainCase& c = GetParam();
    std::vector<Enemy*> enemies;
    for (glm::vec3 offset : c.enemies) {
        enemies.push_back(EnemyAt(offset));
    }
    // Set while the skill is still off, so the first throw already has it: 3 plus 1 extra makes
    // the four hits 0, 1, 0, 1.
    GameTest::Field<int32_t>(*skill, "_baseBounces") = 3 + c.extraBounces;
    skill->GetSceneObject()->SetActive(true);
    PlayFirstThrow();
    std::vector<const Enemy*> expected;
    for (int i : c.order) {
        expected.push_back(enemies[static_cast<size_t>(i)]);
    }
    // Compares the order as well as the number of hits.
    EXPECT_EQ(hits, expected);
    EXPECT_FALSE(shield->IsMoving());
    EXPECT_EQ(shield->GetTransform()->Parent(), hand) << "called back into the hand";
}

// The enemy just hit is not a candidate for the next hop, but earlier ones are: with two enemies
// the chain runs 0, 1, 0, and with one it ends after a single hit. In the last case the second
// enemy is 9.5 - 3 = 6.5 units from the shield, too far for a hop.
INSTANTIATE_TEST_SUITE_P(
    Chains, ShieldChainTest,
    ::testing::Values(ChainCase{"ThreeEnemiesThreeHits", {{3, 0, 0}, {5, 0, 0}, {6, 0, 0}}, 0, {0, 1, 2}},
                      ChainCase{"TwoEnemiesBackToTheFirst", {{3, 0, 0}, {5, 0, 0}}, 0, {0, 1, 0}},
                      ChainCase{"OneEnemyEndsTheChainAfterOneHit", {{3, 0, 0}}, 0, {0}},
                      ChainCase{"AnExtraBounceMakesFourHits", {{3, 0, 0}, {5, 0, 0}}, 1, {0, 1, 0, 1}},
                      ChainCase{"TheNextTargetMustBeNearTheShield", {{3, 0, 0}, {9.5f, 0, 0}}, 0, {0}}),
    [](const ::testing::TestParamInfo<ChainCase>& testInfo) { return testInfo.param.name; });

TEST_F(ShieldTest, AThrowThatHitOnceLeavesTheNextThrowItsFullCountAndABounceRaiseWaitsForTheNextThrow) {
    Enemy* a = EnemyAt({3, 0, 0});
    skill->GetSceneObject()->SetActive(true);
    PlayFirstThrow();
    // One hit of a possible three. The two left over must neither carry into the next throw nor
    // shorten it.
    ASSERT_EQ(hits.size(), 1u);
    Enemy* b = EnemyAt({5, 0, 0});
    hits.clear();
    // The second throw is under way when the raise comes: it keeps its three.
    Play(2.2);
    // The skill waits 2 s between throws, so 2.2 s after the first one ended the second has just
    // left the hand.
    ASSERT_TRUE(shield->IsMoving());
    skill->IncreaseBounces(1);
    // The new number shows at once, although the shield in the air goes on with its three.
    EXPECT_EQ(skill->CurrentBounces(), 4);
    for (int i = 0; i < 8 * 60 && intervals < 2; ++i) {
        _host.Frame(1.0 / 60);
    }
    EXPECT_EQ(hits, (std::vector<const Enemy*>{a, b, a}));
    hits.clear();
    for (int i = 0; i < 10 * 60 && intervals < 3; ++i) {
        _host.Frame(1.0 / 60);
    }
    // The raise takes effect here: four hits where the throw before made three.
    EXPECT_EQ(hits, (std::vector<const Enemy*>{a, b, a, b}));
}

TEST_F(ShieldTest, WithNobodyInReachTheShieldStaysInTheHandAndTheReachIsSearchedEveryTenthOfASecond) {
    Enemy* enemy = EnemyAt({8.5f, 0, 0});
    skill->GetSceneObject()->SetActive(true);
    Play(2);
    EXPECT_FALSE(shield->IsMoving());
    EXPECT_EQ(shield->GetTransform()->Parent(), hand);
    EXPECT_TRUE(hits.empty());
    // From 8.5 units, out of reach, to 5 units, within it, while the skill keeps searching.
    enemy->EnemyControlAI()->SetPosition(hero->GetTransform()->Position() + glm::vec3(5, 0, 0));
    // Slightly longer than a tenth of a second, so one search is sure to fall within it.
    Play(0.12);
    EXPECT_TRUE(shield->IsMoving()) << "found at the next search";
    EXPECT_EQ(shield->GetTransform()->Parent(), nullptr) << "thrown shields fly in world space";
}

TEST_F(ShieldTest, AHopOfSixUnitsAtSpeedThreeTakesTwoSeconds) {
    Enemy* enemy = EnemyAt({6, 0, 0});
    // Raised to the enemy's height, so the way is exactly 6 units along x: 6 / 3 = 2 s.
    LooseShield(hero->GetTransform()->Position() + glm::vec3(0, enemy->GetTransform()->Position().y, 0), 1);
    const float full = enemy->Health()->CurrentHealth();
    shield->Attack(*enemy);
    // 1.95 s is just short of the 2 s hop, and the 0.1 s below brings it to 2.05 s, just past it.
    Play(1.95);
    EXPECT_EQ(enemy->Health()->CurrentHealth(), full);
    EXPECT_TRUE(shield->IsMoving());
    Play(0.1);
    EXPECT_EQ(enemy->Health()->CurrentHealth(), full - 10);
    EXPECT_FALSE(shield->IsMoving());
}

TEST_F(ShieldTest, AHopOfNoLengthArrivesOnceTimeRunsAndNeverDuringAPause) {
    Enemy* enemy = EnemyAt({4, 0, 0});
    // The shield starts exactly where its target is, so the hop has no length and no direction.
    LooseShield(enemy->GetTransform()->Position(), 1);
    const float full = enemy->Health()->CurrentHealth();
    Platform::Time::SetTimeScale(0);
    shield->Attack(*enemy);
    Play(0.5);
    EXPECT_EQ(enemy->Health()->CurrentHealth(), full) << "nothing hits in a pause";
    glm::vec3 at = shield->GetTransform()->Position();
    // Dividing by the zero length of the hop would show up here as NaN.
    EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z));
    Platform::Time::SetTimeScale(1);
    Play(0.05);
    EXPECT_EQ(enemy->Health()->CurrentHealth(), full - 10);
    EXPECT_FALSE(shield->IsMoving()) << "the chain ends instead of hanging on a hop that cannot end";
}

TEST_F(ShieldTest, APauseMidFlightHoldsTheShieldAndItsHits) {
    Enemy* enemy = EnemyAt({6, 0, 0});
    LooseShield(hero->GetTransform()->Position(), 1);
    shield->Attack(*enemy);
    Play(1);
    Platform::Time::SetTimeScale(0);
    glm::vec3 held = shield->GetTransform()->Position();
    const float full = enemy->Health()->CurrentHealth();
    Play(3);
    EXPECT_EQ(shield->GetTransform()->Position(), held);
    EXPECT_EQ(enemy->Health()->CurrentHealth(), full);
    Platform::Time::SetTimeScale(1);
    // 1 s before the pause and 1.2 s after it make 2.2 s, enough for a hop of about 2 s; the 3 s
    // in between must not count.
    Play(1.2);
    EXPECT_EQ(enemy->Health()->CurrentHealth(), full - 10);
}

struct LostTargetCase {
    std::string name;
    // Does to the target what the game might while the shield is on its way.
    std::function<void(ShieldTest&, Enemy&)> lose;
};

class ShieldLostTargetTest : public ShieldTest, public ::testing::WithParamInterface<LostTargetCase> {};

TEST_P(ShieldLostTargetTest, AHopWhoseTargetIsLostEndsWhereTheShieldIsAndHitsNobody) {
    Enemy* enemy = EnemyAt({6, 0, 0});
    // Three hits are allowed, so a chain that ends here does so because the target is lost and not
    // because its count has run out.
    LooseShield(hero->GetTransform()->Position(), 3);
    shield->Attack(*enemy);
    Play(0.5);
    glm::vec3 before = shield->GetTransform()->Position();
    hits.clear();
    Platform::LogCapture log;
    GetParam().lose(*this, *enemy);
    Play(3);
    EXPECT_FALSE(shield->IsMoving()) << "the chain ends; nobody else is near";
    // At speed 3 the shield covers 0.05 units a frame, so 0.2 allows about four frames for
    // noticing the loss.
    EXPECT_LT(glm::distance(shield->GetTransform()->Position(), before), 0.2f)
        << "the shield does not follow the body elsewhere";
    EXPECT_TRUE(hits.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ShieldLostTargetTest,
    ::testing::Values(
        LostTargetCase{"KilledBySomeoneElse", [](ShieldTest&, Enemy& e) { e.Health()->TakeDamage(1000); }},
        LostTargetCase{"Destroyed",
                       [](ShieldTest&, Enemy& e) { Platform::SceneObject::Destroy(e.GetSceneObject()); }},
        // Killed and its body handed out again in the same frame, far away and whole.
        LostTargetCase{"ReusedByItsPool",
                       [](ShieldTest& fixture, Enemy& e) {
                           // The body ends up alive again under the same pointer, so neither the
                           // pointer nor its health tells the shield that its target is gone.
                           e.Health()->TakeDamage(1000);
                           e.GetSceneObject()->SetActive(false);
                           Enemy* again = fixture.SpawnAt({-30, 0, 0});
                           // Makes sure that the pool really handed out the same body; a different
                           // one would only repeat the first case.
                           ASSERT_EQ(again, &e);
                           ASSERT_GT(again->Health()->CurrentHealth(), 0);
                       }}),
    [](const ::testing::TestParamInfo<LostTargetCase>& testInfo) { return testInfo.param.name; });

TEST_F(ShieldTest, AShieldSwitchedOffMidFlightEndsItsChainAndTheSkillGoesOnWithoutIt) {
    EnemyAt({6, 0, 0});
    skill->GetSceneObject()->SetActive(true);
    Play(0.3);
    ASSERT_TRUE(shield->IsMoving());
    shield->GetSceneObject()->SetActive(false);
    // No frame runs in between: switching the shield off must end the chain by itself.
    EXPECT_FALSE(shield->IsMoving());
    Play(0.1);
    // The skill treats the broken-off throw as finished and starts its wait.
    EXPECT_EQ(intervals, 1);
    Platform::LogCapture log;
    // Longer than the 2 s wait, so the turn for another throw comes up while the shield is off.
    Play(3);
    EXPECT_FALSE(shield->IsMoving()) << "an inactive shield is not thrown";
    EXPECT_TRUE(hits.empty());
}

TEST_F(ShieldTest, WhenTheThrowerStopsMidFlightTheShieldFinishesItsChainAndStaysWhereItStopped) {
    Enemy* enemy = EnemyAt({3, 0, 0});
    skill->GetSceneObject()->SetActive(true);
    Play(0.3);
    ASSERT_TRUE(shield->IsMoving());
    // A thrown shield has no parent, so switching off the skill's object does not switch off the
    // shield.
    skill->GetSceneObject()->SetActive(false);
    Play(3);
    EXPECT_EQ(hits, (std::vector<const Enemy*>{enemy}));
    EXPECT_FALSE(shield->IsMoving());
    // Bringing the shield back to the hand is the skill's work, so it stays where the chain ended.
    EXPECT_EQ(shield->GetTransform()->Parent(), nullptr) << "nobody calls it back";
    EXPECT_EQ(intervals, 0);
}

TEST_F(ShieldTest, TheShieldGoesBackIntoTheHandAndAFreedShieldTakesItsTweensAlong) {
    EnemyAt({3, 0, 0});
    skill->GetSceneObject()->SetActive(true);
    PlayFirstThrow();
    Play(0.2);
    // The position is relative to the hand, so near zero means that the shield lies in it; the 0.2
    // s gives it time to settle there.
    EXPECT_LT(glm::length(shield->GetTransform()->LocalPosition()), 1e-4f);
    // Freed while the next throw's turn plays: nothing of it may touch the freed shield.
    Play(1.85);
    // 0.2 s and 1.85 s add up to 2.05 s since the shield came back, just past the 2 s wait, so the
    // next throw is starting.
    Platform::SceneObject::Destroy(shield->GetSceneObject());
    Play(5);
    // These hits come from the first throw. What matters is that the five seconds of frames before
    // this run through with the shield gone.
    EXPECT_FALSE(hits.empty());
}

TEST_F(ShieldTest, UpgradesChangeTheNumbersOfTheNextThrow) {
    // One upgrade and the values expected after it. The rows build on each other, since all of
    // them act on the same skill.
    struct Step {
        std::function<void()> upgrade;
        float damage;
        float interval;
        int bounces;
    };
    // The base values are copied on creation: a fresh skill shows the authored ones.
    Platform::SceneObject* fresh = Platform::SceneObject::Create("Fresh");
    // A separate skill, because the fixture's own had its base damage set to 10; this one keeps
    // its defaults.
    fresh->SetActive(false);
    auto* s = fresh->AddComponent<CaptainAmericaSkill>();
    Platform::LogCapture log;
    fresh->SetActive(true);
    // Taking 0.5 from an interval of 2 leaves 1.5. Taking 5 more would go below zero, so the
    // interval stops at its floor of 0.1, and later rows keep that value.
    const std::vector<Step> steps{
        {[] {}, 50, 2, 3},
        {[s] { s->IncreaseDamage(10); }, 110, 2, 3},
        {[s] { s->ReduceInterval(0.5f); }, 110, 1.5f, 3},
        {[s] { s->ReduceInterval(5); }, 110, 0.1f, 3},
        {[s] { s->IncreaseBounces(2); }, 110, 0.1f, 5},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].upgrade();
        EXPECT_FLOAT_EQ(s->CurrentDamage(), steps[i].damage) << "step " << i;
        EXPECT_FLOAT_EQ(s->CurrentInterval(), steps[i].interval) << "step " << i;
        EXPECT_EQ(s->CurrentBounces(), steps[i].bounces) << "step " << i;
    }
}

} // namespace
