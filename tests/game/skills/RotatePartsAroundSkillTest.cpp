// The orbiting parts circle for their duration, hide for the interval and come back;
// each pass through an enemy is one hit; nothing moves or hits while play stands still.
#include "game/skills/RotatePartsAroundSkill.h"
#include "game/skills/SeparateTrigger.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game/skills/SkillLevelFixture.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace SkillTest;
using Game::RotatePartsAroundSkill;

namespace {

// Distance of the parts from the pivot. Tests also place enemies by it, so that an enemy at
// -Radius stands right on the circle.
constexpr float Radius = 2.75f;

// Builds an orbit by hand around the hero, writing the skill's serialized fields directly, and
// notes when each wait begins. It keeps one skill and one pivot, so a test makes one orbit, and
// makes it before using the helpers that read them.
class OrbitFixture : public SkillLevelFixture {
protected:
    // Parts at 0, 120 and 240 degrees around the pivot; those not `unlocked` wait hidden.
    RotatePartsAroundSkill* MakeOrbit(std::vector<bool> unlocked = {true, false, false}, float damage = 10) {
        // Held until Release below, so that all the fields are filled in before the skill starts
        // working with them.
        Platform::SceneObject* o = HeldAtHero("Orbit");
        Platform::SceneObject* pivotObject = Child("Pivot", o->GetTransform());
        pivot = pivotObject->GetTransform();
        pivot->SetLocalPosition({0, 1, 0});
        // Starts at no size and switched off, so a test that finds the orbit shown knows the skill
        // did it.
        pivot->SetLocalScale(glm::vec3(0));
        pivotObject->SetActive(false);
        auto* orbit = o->AddComponent<RotatePartsAroundSkill>();
        // Filled side by side with `_parts`: entry i of both lists belongs to the same part.
        auto& triggers =
            GameTest::Field<std::vector<Platform::Ref<Game::SeparateTrigger>>>(*orbit, "_triggers");
        auto& parts = GameTest::Field<std::vector<Platform::Ref<Platform::SceneObject>>>(*orbit, "_parts");
        for (size_t i = 0; i < unlocked.size(); ++i) {
            Platform::SceneObject* part = Child("Part" + std::to_string(i), pivot);
            float angle = glm::radians(120.0f * static_cast<float>(i));
            // Part 1, at 120 degrees, lands at x = 2.75 * -0.5 = -1.375 and z = 2.75 * 0.866 =
            // 2.38.
            part->GetTransform()->SetLocalPosition({Radius * std::cos(angle), 0, Radius * std::sin(angle)});
            auto* volume = part->AddComponent<Platform::SphereCollider>();
            volume->SetIsTrigger(true);
            volume->SetRadius(0.6f);
            triggers.emplace_back(part->AddComponent<Game::SeparateTrigger>());
            parts.emplace_back(part);
            part->SetActive(unlocked[i]);
        }
        Platform::SceneObject* spark = Child("Spark", o->GetTransform());
        auto* particle = spark->AddComponent<Platform::ParticleSystem>();
        particle->playOnAwake = false;
        GameTest::Field<Platform::Ref<Platform::ParticleSystem>>(*orbit, "_particle") = particle;
        GameTest::Field<float>(*orbit, "_baseDamage") = damage;
        GameTest::Field<Platform::Ref<Platform::Transform>>(*orbit, "_partsRotatePivot") = pivot;
        o->Release();
        // Subscribing after Release misses nothing, as the first wait begins only when the first
        // orbit ends.
        orbit->OnStartInterval.Subscribe([this] { intervals.push_back(elapsed); });
        skill = orbit;
        return orbit;
    }

    void Step(double seconds) {
        // Rounded to the nearest frame: a product such as 1.95 * 60 may come out just below 117,
        // and plain truncation would lose a frame.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            _host.Frame(1.0 / 60);
            // Advanced after the frame, so a wait that begins inside a frame is noted with the
            // time at that frame's start. The 0.04 s tolerances, a little over two frames, leave
            // room for this.
            elapsed += 1.0 / 60;
        }
    }

    // How far the pivot has turned, 0 to 180 degrees either way.
    float TurnedDegrees() const {
        // The angle of a quaternion has no direction, so 140 and 220 degrees both read as 140.
        float a = glm::degrees(glm::angle(pivot->LocalRotation()));
        return std::min(a, 360 - a);
    }
    bool Shown() const { return pivot->GetSceneObject()->ActiveSelf(); }

    Platform::SceneObject* Part(size_t i) const {
        return GameTest::Field<std::vector<Platform::Ref<Platform::SceneObject>>>(*skill, "_parts")[i].Get();
    }

    RotatePartsAroundSkill* skill = nullptr;
    Platform::Transform* pivot = nullptr;
    double elapsed = 0;
    std::vector<double> intervals;
};

// The steps add up to 0.5, 2.45, 2.55, 2.8, 5.4, 5.6 and 8.1 s. They bracket the end of the first
// orbit at 2.5, the return at 5.5 and the second end at 8.
TEST_F(OrbitFixture, TwoAndAHalfSecondsTurningFiveHundredDegreesThenThreeHidden) {
    MakeOrbit();
    Step(0.5);
    EXPECT_TRUE(Shown());
    EXPECT_NEAR(pivot->LocalScale().x, 1, 1e-4f) << "grown in a fifth of a second";
    Step(1.95);
    EXPECT_TRUE(intervals.empty());
    Step(0.1);
    ASSERT_EQ(intervals.size(), 1u);
    EXPECT_NEAR(intervals[0], 2.5, 0.04);
    // 500 degrees in 2.5 s average 200 a second, or 3.3 a frame, so the tolerance is about one
    // frame of turning.
    EXPECT_NEAR(TurnedDegrees(), 140, 3.5f) << "500 degrees, one turn and 140";
    Step(0.25);
    EXPECT_FALSE(Shown()) << "shrunk and put away";
    Step(2.6);
    EXPECT_FALSE(Shown());
    Step(0.2);
    EXPECT_TRUE(Shown()) << "back after three seconds";
    Step(2.5);
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_NEAR(intervals[1] - intervals[0], 5.5, 0.04);
}

struct NumbersCase {
    const char* name;
    // A plain function pointer, which is why the lambdas in the cases capture nothing.
    void (*change)(RotatePartsAroundSkill&);
    float damage;
    float interval;
    float duration;
};

class OrbitNumbers : public OrbitFixture, public ::testing::WithParamInterface<NumbersCase> {};

// All three numbers are checked after each change, so one that leaks into another shows. Taking 5
// from an interval of 3 would give -2; it stops at 0.2.
TEST_P(OrbitNumbers, LevelUpsChangeOnlyTheirOwnNumber) {
    const NumbersCase& c = GetParam();
    RotatePartsAroundSkill* orbit = MakeOrbit({true}, 100);
    c.change(*orbit);
    EXPECT_FLOAT_EQ(orbit->CurrentDamage(), c.damage);
    EXPECT_FLOAT_EQ(orbit->CurrentInterval(), c.interval);
    EXPECT_FLOAT_EQ(orbit->CurrentDuraction(), c.duration);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrbitNumbers,
    ::testing::Values(
        NumbersCase{"Defaults", [](RotatePartsAroundSkill&) {}, 100, 3, 2.5f},
        NumbersCase{"ReduceFiveStopsAtTheFloor", [](RotatePartsAroundSkill& s) { s.ReduceInterval(5); }, 100,
                    0.2f, 2.5f},
        NumbersCase{"ReduceOne", [](RotatePartsAroundSkill& s) { s.ReduceInterval(1); }, 100, 2, 2.5f},
        NumbersCase{"DamageAdds", [](RotatePartsAroundSkill& s) { s.IncreaseDamage(10); }, 110, 3, 2.5f},
        NumbersCase{"DurationAdds", [](RotatePartsAroundSkill& s) { s.IncreaseDuraction(1); }, 100, 3, 3.5f}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct UnlockCase {
    const char* name;
    std::vector<bool> before;
    int calls;
    std::vector<bool> after;
};

class Unlocks : public OrbitFixture, public ::testing::WithParamInterface<UnlockCase> {};

// The choice depends on which parts are hidden, not on a count of calls: from {false, true, false}
// the first call shows part 0. With none left hidden, a further call must leave the list as it is.
TEST_P(Unlocks, EachCallShowsTheFirstHiddenPart) {
    const UnlockCase& c = GetParam();
    RotatePartsAroundSkill* orbit = MakeOrbit(c.before);
    for (int i = 0; i < c.calls; ++i) {
        orbit->UnlockNewPart();
    }
    std::vector<bool> after;
    for (size_t i = 0; i < c.before.size(); ++i) {
        // Reads the part's own switch, which does not depend on whether the pivot above it is
        // shown.
        after.push_back(Part(i)->ActiveSelf());
    }
    EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Unlocks,
    ::testing::Values(UnlockCase{"OneShowsB", {true, false, false}, 1, {true, true, false}},
                      UnlockCase{"TwoShowC", {true, false, false}, 2, {true, true, true}},
                      UnlockCase{"AThirdDoesNothing", {true, false, false}, 3, {true, true, true}},
                      UnlockCase{"InOrderNotByPlace", {false, true, false}, 1, {true, true, false}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The part at 0 degrees meets an enemy at 180 once in the first orbit (0 to 500) and
// twice in the second (500 to 1000). Its trigger reaches the part before its body: only
// the body counts, or each pass would be two hits.
TEST_F(OrbitFixture, AnEnemyInThePathIsHitOncePerPass) {
    MakeOrbit();
    Game::Enemy* enemy = EnemyAt({-Radius, 0, 0});
    Step(2.6);
    EXPECT_EQ(HitsOn(enemy), 1);
    EXPECT_FLOAT_EQ(Health(enemy), 90);
    // 8.1 s in all, just past the end of the second orbit. The second orbit goes on from 500
    // degrees and passes the enemy at 540 and 900; starting again from 0 it would pass only once,
    // for a total of 2.
    Step(5.5);
    EXPECT_EQ(HitsOn(enemy), 3);
}

TEST_F(OrbitFixture, WhilePlayStandsStillNothingTurnsAndNothingIsHit) {
    MakeOrbit();
    // Well outside the circle at first, so that nothing is hit before play stops.
    Game::Enemy* enemy = EnemyAt({0, 0, 8});
    Step(0.5);
    level->OnPlayerLevelUp();
    float turned = TurnedDegrees();
    // Put where a part is, as an enemy coming out during the choice may be.
    glm::vec3 at = Part(0)->GetTransform()->Position();
    enemy->EnemyControlAI()->SetPosition({at.x, 0, at.z});
    Step(2);
    EXPECT_FLOAT_EQ(TurnedDegrees(), turned);
    EXPECT_EQ(HitsOn(enemy), 0);
    EXPECT_TRUE(intervals.empty());
    level->ResumeGameplay();
    // With the 0.5 s before the stop this makes 2.6 s of turning, just past the 2.5 s of one
    // orbit. `elapsed` ran on through the stop, so the wait is counted and not timed.
    Step(2.1);
    EXPECT_EQ(intervals.size(), 1u) << "the orbit goes on where it stopped";
}

// The hero's death takes the skill's object out of the hierarchy mid-orbit.
TEST_F(OrbitFixture, AnInactiveOrbitStopsAndHitsNothing) {
    RotatePartsAroundSkill* orbit = MakeOrbit();
    Game::Enemy* enemy = EnemyAt({-Radius, 0, 0});
    // Early enough: at an average of 200 degrees a second the part needs about 0.9 s to reach the
    // enemy at 180.
    Step(0.3);
    orbit->GetSceneObject()->SetActive(false);
    // Long enough for an orbit, a wait and most of another orbit, had the skill gone on.
    Step(8);
    EXPECT_EQ(HitsOn(enemy), 0);
    EXPECT_TRUE(intervals.empty());
}

} // namespace
