// The beam burns the nearest enemy in view and everything on its line, only in play; its
// line grows towards the target and shrinks back; the head follows the target; dead and
// pooled enemies never stay in its sight.
#include "game/skills/DamageOnTargetSkill.h"
#include "game/skills/HeadLookAtTarget.h"
#include "game/skills/LazersView.h"
#include "game/skills/SeparateTrigger.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game/skills/SkillLevelFixture.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace SkillTest;
using Game::DamageOnTargetSkill;

namespace {

// The view: a box ahead of the hero (+z), 6 wide and 12 deep.
constexpr float ViewDepth = 12;

// Each helper builds its piece in code and writes the component's fields by name through
// GameTest::Field. A renamed field must be renamed in these strings too.
class BeamFixture : public SkillLevelFixture {
protected:
    // Builds a complete beam at the hero. Release comes last, once every reference is wired. A
    // damage of 0 gives a beam that still picks and follows its target without wearing it down,
    // which the longer tests need.
    DamageOnTargetSkill* MakeBeam(float damage = DamageOnTargetSkill::DefaultDamagePerSecond) {
        Platform::SceneObject* o = HeldAtHero("Beam");
        Platform::SceneObject* view = Child("View", o->GetTransform());
        // The box is placed by its centre: 12 / 2 + 0.5 = 6.5 ahead, so it covers z from 0.5 to
        // 12.5, x from -3 to 3 and y from 0 to 2. The enemy offsets in the tests are chosen
        // against these limits.
        view->GetTransform()->SetLocalPosition({0, 1, ViewDepth / 2 + 0.5f});
        auto* box = view->AddComponent<Platform::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({6, 2, ViewDepth});
        auto* trigger = view->AddComponent<Game::SeparateTrigger>();
        Platform::SceneObject* burn = Child("Burn", o->GetTransform());
        particle = burn->AddComponent<Platform::ParticleSystem>();
        // With no start of its own, emission seen later comes from the beam's attack.
        particle->playOnAwake = false;
        auto* beam = o->AddComponent<DamageOnTargetSkill>();
        GameTest::Field<Platform::Ref<Game::SeparateTrigger>>(*beam, "_viewTrigger") = trigger;
        GameTest::Field<Platform::Ref<Platform::ParticleSystem>>(*beam, "_hitParticle") = particle;
        GameTest::Field<Platform::Ref<Platform::Transform>>(*beam, "_character") = hero->GetTransform();
        GameTest::Field<float>(*beam, "_baseDamagePerSecond") = damage;
        o->Release();
        return beam;
    }

    // Needs a beam from MakeBeam first, because the line takes its target from that skill. It
    // starts at eye height.
    Game::LazersView* MakeLine(DamageOnTargetSkill* beam) {
        Platform::SceneObject* o = HeldAtHero("Lazer");
        Platform::SceneObject* start = Child("Start", o->GetTransform());
        start->GetTransform()->SetLocalPosition({0, EyeHeight, 0});
        auto* line = o->AddComponent<Platform::LineRenderer>();
        auto* view = o->AddComponent<Game::LazersView>();
        GameTest::Field<Platform::Ref<DamageOnTargetSkill>>(*view, "_damageOnTargetSkill") = beam;
        GameTest::Field<Platform::Ref<Platform::LineRenderer>>(*view, "_line") = line;
        GameTest::Field<Platform::Ref<Platform::Transform>>(*view, "_startLazerPoint") =
            start->GetTransform();
        o->Release();
        return view;
    }

    // Reads the trigger back out of the beam, so a test can raise its events by hand.
    Game::SeparateTrigger* View(DamageOnTargetSkill* beam) {
        return GameTest::Field<Platform::Ref<Game::SeparateTrigger>>(*beam, "_viewTrigger").Get();
    }
    static Platform::Collider& Body(Game::Enemy* enemy) {
        return *enemy->GetSceneObject()->GetComponent<Platform::CapsuleCollider>();
    }
    // The offset is counted from where the hero stands now, along the world axes, and goes through
    // the enemy's control rather than straight to its transform.
    void MoveTo(Game::Enemy* enemy, glm::vec3 offset) {
        enemy->EnemyControlAI()->SetPosition(hero->GetTransform()->Position() + offset);
    }

    // Set by MakeBeam and null until then. A second beam in the same test would replace it.
    Platform::ParticleSystem* particle = nullptr;
};

// `lost` runs parallel to `enemies` and must be as long, since the test reads both with one index.
struct RateCase {
    const char* name;
    std::vector<glm::vec3> enemies; // the first is nearest
    // Added to the default rate before measuring: 50 + 20 gives the 70 of the second case.
    float increase;
    std::vector<float> lost; // per enemy in one second of play
};

class BeamRates : public BeamFixture, public ::testing::WithParamInterface<RateCase> {};

TEST_P(BeamRates, EverythingOnTheLineBurnsAtTheRatePerSecond) {
    const RateCase& c = GetParam();
    DamageOnTargetSkill* beam = MakeBeam();
    std::vector<Game::Enemy*> enemies;
    for (glm::vec3 offset : c.enemies) {
        enemies.push_back(EnemyAt(offset));
    }
    // Time for the view to notice the enemies and the beam to pick one. Health is read only
    // afterwards, so damage dealt in this lead-in does not count.
    Play(0.1);
    beam->IncreaseDamage(c.increase);
    std::vector<float> before;
    for (Game::Enemy* e : enemies) {
        before.push_back(Health(e));
    }
    Play(1);
    EXPECT_EQ(beam->CurrentTarget(), enemies.front());
    for (size_t i = 0; i < enemies.size(); ++i) {
        // At 50 per second, half a point is a hundredth of a second of burning.
        EXPECT_NEAR(before[i] - Health(enemies[i]), c.lost[i], 0.5f) << "enemy " << i;
    }
    EXPECT_TRUE(particle->IsEmitting());
    glm::vec3 head = enemies.front()->Head()->Position();
    EXPECT_LT(glm::length(particle->GetTransform()->Position() - head), 1e-3f) << "the burn sits on the head";
}

// In the last case the far enemy stands 2.5 aside and 9 ahead, inside the 3 wide half of the view.
// It is therefore seen, yet it loses nothing because the line to the enemy straight ahead misses
// it.
INSTANTIATE_TEST_SUITE_P(Cases, BeamRates,
                         ::testing::Values(RateCase{"FiftyPerSecond", {{0, 0, 4}}, 0, {50}},
                                           RateCase{"PlusTwentyMakesSeventy", {{0, 0, 4}}, 20, {70}},
                                           // Both on the line, the one behind the target too.
                                           RateCase{"TwoInARowBothBurn", {{0, 0, 3}, {0, 0, 6}}, 0, {50, 50}},
                                           // The nearer one is the target, whatever the order they came in.
                                           RateCase{
                                               "NearestIsTheTarget", {{0, 0, 3}, {2.5f, 0, 9}}, 0, {50, 0}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(BeamFixture, DuringTheChoiceTheTargetAndHeadStayAndNothingBurns) {
    DamageOnTargetSkill* beam = MakeBeam();
    Game::Enemy* enemy = EnemyAt({0, 0, 4});
    Play(0.2);
    ASSERT_EQ(beam->CurrentTarget(), enemy);
    level->OnPlayerLevelUp();
    // Read after the level-up has opened the choice, so the exact comparison below covers only
    // paused time.
    float before = Health(enemy);
    Play(1);
    EXPECT_EQ(Health(enemy), before);
    EXPECT_EQ(beam->CurrentTarget(), enemy);
    EXPECT_TRUE(particle->IsEmitting());
}

TEST_F(BeamFixture, TheHeadLooksAtTheTargetsCentreAndLetsGoWhenItIsGone) {
    DamageOnTargetSkill* beam = MakeBeam(0);
    Platform::SceneObject* o = HeldAtHero("Look");
    auto* look = o->AddComponent<Game::HeadLookAtTarget>();
    GameTest::Field<Platform::Ref<DamageOnTargetSkill>>(*look, "_damageOnTarget") = beam;
    GameTest::Field<Platform::Ref<Game::Player>>(*look, "_player") = hero;
    o->Release();
    Game::Enemy* enemy = EnemyAt({0, 0, 4});
    Play(0.2);
    // The look target is the enemy's centre, while the burn effect sits on its head.
    EXPECT_EQ(hero->IkController()->LookTarget.Get(), enemy->Center());
    level->OnPlayerLevelUp();
    Play(0.5);
    EXPECT_EQ(hero->IkController()->LookTarget.Get(), enemy->Center())
        << "it keeps looking during the choice";
    // Play has to resume before the enemy is moved, because a target is kept while the choice is
    // open.
    level->ResumeGameplay();
    // 20 to the side is far beyond the view's half width of 3, so the enemy leaves it alive.
    MoveTo(enemy, {20, 0, 0});
    Play(0.2);
    EXPECT_EQ(beam->CurrentTarget(), nullptr);
    EXPECT_EQ(hero->IkController()->LookTarget.Get(), nullptr);
    EXPECT_FALSE(particle->IsEmitting());
}

TEST_F(BeamFixture, TheLineTakesTwentySecondsToFullLengthAndShrinksAtTheSameRate) {
    // No damage, because the target has to live through 25 seconds of beam.
    DamageOnTargetSkill* beam = MakeBeam(0);
    Game::LazersView* line = MakeLine(beam);
    EnemyAt({0, 0, 4});
    Play(0.05);
    ASSERT_NE(beam->CurrentTarget(), nullptr);
    // The seconds are stretches played one after another, not moments since the start. With the
    // 0.05 already played, 9.95 makes 10 seconds and length 10, 10 more make length 20, and the
    // last 5 show that it stops there.
    std::vector<std::pair<double, float>> marks{{9.95, 10}, {10, 20}, {5, 20}};
    for (auto [seconds, length] : marks) {
        Play(seconds);
        EXPECT_NEAR(line->Length(), length, 0.05f) << "after " << seconds;
    }
    auto* renderer = line->GetSceneObject()->GetComponent<Platform::LineRenderer>();
    glm::vec3 start = renderer->GetPosition(0);
    glm::vec3 end = renderer->GetPosition(1);
    EXPECT_NEAR(glm::length(end - start), 20, 0.05f) << "it reaches past the target";
    EXPECT_NEAR(glm::normalize(end - start).z, 1, 0.01f);

    // The beam deals nothing here, so the kill is made by hand. From 20 the line loses one unit a
    // second, which leaves 15 after 5 seconds.
    beam->CurrentTarget()->Health()->TakeDamage(1000);
    Play(5);
    EXPECT_NEAR(line->Length(), 15, 0.1f);
    end = renderer->GetPosition(1);
    EXPECT_NEAR(glm::normalize(end - start).z, 1, 0.01f) << "it shrinks along the last direction";
    // 15 seconds would do for the remaining 15 units. The spare 5 show that the length stops at
    // exactly zero and does not go below.
    Play(20);
    EXPECT_EQ(line->Length(), 0);
}

// A dead enemy that is not the target used to stay listed; when its pool brought it
// back far away it became the target outside the view.
TEST_F(BeamFixture, ADeadEnemyIsDroppedAtOnceSoItsPooledReturnIsNeverTheTarget) {
    DamageOnTargetSkill* beam = MakeBeam(0);
    Game::Enemy* near = EnemyAt({0, 0, 3});
    // 30 to the side is outside the view, so this enemy gets into the list only through the event
    // raised by hand below.
    Game::Enemy* other = EnemyAt({30, 0, 0});
    Play(0.1);
    ASSERT_EQ(beam->CurrentTarget(), near);
    // Entered and never reported leaving, as when its colliders went off unheard.
    View(beam)->TriggerEnter.Raise(Body(other));
    ASSERT_EQ(beam->EnemiesInView().size(), 2u);
    other->Health()->TakeDamage(1000);
    // A short stretch with the other enemy still dead, so the drop is seen before its return could
    // hide it.
    Play(0.05);
    EXPECT_EQ(beam->EnemiesInView().size(), 1u);
    // Back from the pool, alive, far outside the view.
    other->GetSceneObject()->SetActive(false);
    other->GetSceneObject()->SetActive(true);
    other->Health()->SetHealth(100);
    MoveTo(other, {30, 0, 0});
    // With the near enemy gone too, a leftover entry for the other one would be the only candidate
    // and would show up as the target.
    MoveTo(near, {-20, 0, 0});
    Play(0.2);
    EXPECT_EQ(beam->CurrentTarget(), nullptr);
    EXPECT_TRUE(beam->EnemiesInView().empty());
}

TEST_F(BeamFixture, ATargetSentBackToItsPoolMidBeamIsDroppedAndTheNextOneTaken) {
    DamageOnTargetSkill* beam = MakeBeam();
    Game::Enemy* first = EnemyAt({0, 0, 3});
    Game::Enemy* second = EnemyAt({1, 0, 7});
    Play(0.2);
    ASSERT_EQ(beam->CurrentTarget(), first);
    // Switched off without any damage, so the beam has to notice the absence itself and not rely
    // on a death.
    first->GetSceneObject()->SetActive(false);
    // Counted after the switch-off, so any later hit would be one on a pooled enemy.
    int hits = HitsOn(first);
    Play(0.2);
    EXPECT_EQ(HitsOn(first), hits);
    EXPECT_EQ(beam->CurrentTarget(), second);
    // Its kill ends the attack once nothing is left in view.
    second->Health()->TakeDamage(1000);
    Play(0.1);
    EXPECT_EQ(beam->CurrentTarget(), nullptr);
    EXPECT_FALSE(particle->IsEmitting());
}

// The hero's death takes the skill's object out of the hierarchy mid-attack.
TEST_F(BeamFixture, AnInactiveBeamBurnsNothingAndAttacksAgainWhenActive) {
    DamageOnTargetSkill* beam = MakeBeam();
    Game::Enemy* enemy = EnemyAt({0, 0, 4});
    Play(0.2);
    beam->GetSceneObject()->SetActive(false);
    float off = Health(enemy);
    Play(1);
    EXPECT_EQ(Health(enemy), off);
    EXPECT_EQ(beam->CurrentTarget(), nullptr);
    beam->GetSceneObject()->SetActive(true);
    // Measuring starts at the very moment of reactivation, so finding the target again takes part
    // of this second. The tolerance of 1.5, or 0.03 seconds at 50 per second, leaves room for
    // that.
    Play(1);
    EXPECT_NEAR(off - Health(enemy), 50, 1.5f);
}

TEST_F(BeamFixture, AnEyeOnTheTargetsHeadCastsNothingAndBreaksNothing) {
    DamageOnTargetSkill* beam = MakeBeam();
    Game::LazersView* line = MakeLine(beam);
    Game::Enemy* enemy = EnemyAt({0, 0, 4});
    Play(0.1);
    // Puts both ends of the aim on one point, where no direction exists. AimDirection answers such
    // a pair with a zero vector, and the Aim cases below pin that down.
    hero->Pivots().LeftEye()->SetPosition(enemy->Head()->Position());
    float before = Health(enemy);
    Play(0.5);
    EXPECT_EQ(Health(enemy), before);
    auto* renderer = line->GetSceneObject()->GetComponent<Platform::LineRenderer>();
    for (int i = 0; i < 2; ++i) {
        glm::vec3 p = renderer->GetPosition(i);
        // A zero length divided out would leave NaN in the line's end points, so both are checked
        // on every axis.
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    }
}

struct AimCase {
    const char* name;
    glm::vec3 to;
    glm::vec3 direction;
};

class Aim : public ::testing::TestWithParam<AimCase> {};

TEST_P(Aim, AUnitVectorOrZeroWhenThePointsMeet) {
    const AimCase& c = GetParam();
    glm::vec3 d = DamageOnTargetSkill::AimDirection({0, 0, 0}, c.to);
    // Compares by the length of the difference, which also works when the expected direction is
    // zero.
    EXPECT_NEAR(glm::length(d - c.direction), 0, 1e-5f);
}

// The two middle cases fix the threshold: a distance of 0.00001 still counts as the same point and
// gives zero, while 0.00002 already gives a full unit vector.
INSTANTIATE_TEST_SUITE_P(Cases, Aim,
                         ::testing::Values(AimCase{"SamePoint", {0, 0, 0}, {0, 0, 0}},
                                           AimCase{"AtTheLimit", {0.00001f, 0, 0}, {0, 0, 0}},
                                           AimCase{"JustBeyond", {0, 0.00002f, 0}, {0, 1, 0}},
                                           AimCase{"Far", {0, 0, -8}, {0, 0, -1}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
