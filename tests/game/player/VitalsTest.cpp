/*
 * Checks the numbers behind a body's life and growth: health with its events, the stats for
 * dodging, armor and speed, and experience with its levels. The health tests place a component in
 * a scene, change it and compare values and events; stats and experiences are plain objects and
 * need no scene. Hero health joins the two sides, as it rolls and softens hits against a stats
 * object it shares with the test. Where only the tested call should be recorded, listeners are
 * attached after the starting values are set.
 */
#include "game/player/BaseHealth.h"
#include "game/player/PlayerExperiences.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerStats.h"
#include "platform/core/Random.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Game;
using Platform::SceneObject;

namespace {

// Records every event of a health in the order they arrive.
struct HealthJournal {
    std::string text;
    // The handlers keep a pointer to this journal, so it must stay where it is while the health
    // can still raise events. It hears nothing that was raised before it was made.
    explicit HealthJournal(BaseHealth& h) {
        h.OnHealthChanged.Subscribe([this] { text += "changed "; });
        h.OnTakeDamage.Subscribe([this] { text += "damage "; });
        h.OnDie.Subscribe([this] { text += "die "; });
        h.OnAddHealth.Subscribe([this] { text += "add "; });
    }
};

class VitalsTest : public ::testing::Test {
protected:
    // Each call creates a new body, so a test starts from a health that nothing has touched.
    template <class T> T* MakeHealth() { return SceneObject::Create("Body")->AddComponent<T>(); }
    Platform::SceneHost _host;
};

struct DamageCase {
    const char* name;
    float start;
    float damage;
    // Not clamped at zero: a hit of 30 on 20 leaves -10.
    float after;
    // The exact text the journal collects, trailing space included; it fixes the order of change,
    // damage and death.
    const char* events;
};

class TakeDamage : public VitalsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(TakeDamage, LowersHealthAndDiesOnceAtZeroOrBelow) {
    const DamageCase& c = GetParam();
    auto* health = MakeHealth<BaseHealth>();
    // A new health already starts at 100. SetHealth raises a change of its own, so it runs before
    // the journal is attached.
    if (c.start != 100) {
        health->SetHealth(c.start);
    }
    HealthJournal journal(*health);
    health->TakeDamage(c.damage);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), c.after);
    EXPECT_EQ(journal.text, c.events);

    // A dead body ignores every further hit; a living one keeps taking them.
    journal.text.clear();
    health->TakeDamage(1);
    // Zero itself counts as dead, so 20 - 20 = 0 takes this branch just as -10 does.
    if (c.after <= 0) {
        EXPECT_FLOAT_EQ(health->CurrentHealth(), c.after);
        EXPECT_EQ(journal.text, "");
        EXPECT_TRUE(health->IsDead());
    } else {
        EXPECT_FLOAT_EQ(health->CurrentHealth(), c.after - 1);
        EXPECT_FALSE(health->IsDead());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeDamage,
                         ::testing::Values(DamageCase{"Survives", 100, 30, 70, "changed damage "},
                                           DamageCase{"OverkillGoesBelowZero", 20, 30, -10,
                                                      "changed damage die "},
                                           DamageCase{"ExactlyZeroDies", 20, 20, 0, "changed damage die "},
                                           DamageCase{"AlreadyDeadTakesNothing", 0, 5, 0, ""}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(VitalsTest, HealthStartsFullAndSetHealthSetsBothValues) {
    auto* health = MakeHealth<BaseHealth>();
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 100);
    EXPECT_FLOAT_EQ(health->Ratio(), 1);
    HealthJournal journal(*health);
    health->SetHealth(250);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 250);
    EXPECT_FLOAT_EQ(health->MaxHealth(), 250);
    // Two values change, but only one event is raised.
    EXPECT_EQ(journal.text, "changed ");
    health->TakeDamage(50);
    // 250 - 50 = 200, and 200 of the new maximum 250 is 0.8; against the old maximum of 100 it
    // would be 2.
    EXPECT_FLOAT_EQ(health->Ratio(), 0.8f);
}

struct HealCase {
    const char* name;
    float damage; // taken from a full 100 first
    float heal;
    float after;
};

class AddHealth : public VitalsTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(AddHealth, HealsUpToTheMaximumAndOnlyRaisesOnAddHealth) {
    const HealCase& c = GetParam();
    auto* health = MakeHealth<BaseHealth>();
    health->TakeDamage(c.damage);
    // Attached after the damage, so only the healing is recorded. Healing does not raise
    // OnHealthChanged, even when the value moves.
    HealthJournal journal(*health);
    health->AddHealth(c.heal);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), c.after);
    EXPECT_EQ(journal.text, "add ");
}

// A dead body heals from its real value below zero: 100 - 120 = -20, and 40 more gives 20.
// CappedAtMaximum would reach 110 and stops at 100, and a full body still announces the heal.
INSTANTIATE_TEST_SUITE_P(Cases, AddHealth,
                         ::testing::Values(HealCase{"FullStaysFull", 0, 40, 100},
                                           HealCase{"Partial", 50, 20, 70},
                                           HealCase{"CappedAtMaximum", 30, 40, 100},
                                           HealCase{"RevivesADeadBody", 120, 40, 20}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct MissCase {
    const char* name;
    float start;
    float add;
    float after;
};

class AddMiss : public ::testing::TestWithParam<MissCase> {};

TEST_P(AddMiss, StaysWithinZeroAndHundred) {
    PlayerStats stats;
    int raised = 0;
    // Subscribed before the starting value is set, so that call counts too: two events with a
    // start, one without.
    stats.OnMissCountChanged.Subscribe([&] { ++raised; });
    if (GetParam().start != 0) {
        stats.AddMiss(GetParam().start);
    }
    stats.AddMiss(GetParam().add);
    EXPECT_FLOAT_EQ(stats.Miss(), GetParam().after);
    // The event comes once per call, also when the limit cuts the value: 0 + 150 is stored as 100
    // and still raises it.
    EXPECT_EQ(raised, GetParam().start != 0 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddMiss,
                         ::testing::Values(MissCase{"ClampedAtHundred", 0, 150, 100},
                                           MissCase{"ClampedAtZero", 10, -20, 0},
                                           MissCase{"Within", 30, 20, 50}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PlayerStats, ArmorAndSpeedAreUnclampedAndEachChangeRaisesItsOwnEvent) {
    PlayerStats stats;
    std::string raised;
    stats.OnArmorCountChanged.Subscribe([&] { raised += "armor "; });
    stats.OnMissCountChanged.Subscribe([&] { raised += "miss "; });
    stats.OnMoveSpeedCountChanged.Subscribe([&] { raised += "speed "; });
    stats.AddArmor(-30);
    stats.AddMoveSpeed(-250);
    stats.AddMoveSpeed(40);
    EXPECT_EQ(stats.Armor(), -30);
    // -250 + 40 = -210: were the first change cut off at -100, the result would be -60.
    EXPECT_FLOAT_EQ(stats.MoveSpeed(), -210);
    EXPECT_EQ(raised, "armor speed speed ");
}

struct ArmorCase {
    int armor;
    float reduce;
};

class ArmorFormula : public ::testing::TestWithParam<ArmorCase> {};

TEST_P(ArmorFormula, GivesAFractionNotAPercentage) {
    PlayerStats stats;
    stats.AddArmor(GetParam().armor);
    EXPECT_NEAR(stats.DamageReducePercent(), GetParam().reduce, 1e-3f);
}

// The values fit 0.06 * armor / (1 + 0.06 * |armor|): 10 gives 0.6 / 1.6 = 0.375 and 100 gives 6 /
// 7, about 0.857. Further armor gains less and less, and negative armor mirrors the positive
// value.
INSTANTIATE_TEST_SUITE_P(Cases, ArmorFormula,
                         ::testing::Values(ArmorCase{0, 0}, ArmorCase{10, 0.375f}, ArmorCase{50, 0.75f},
                                           ArmorCase{100, 0.857f}, ArmorCase{-10, -0.375f}));

class HeroHealthTest : public VitalsTest {
protected:
    void SetUp() override {
        _stats = std::make_shared<PlayerStats>();
        _health = MakeHealth<PlayerHealth>();
        // The stats are shared, not copied: what a test adds through _stats afterwards counts for
        // the next hit. Setup has to come before the first hit, otherwise the health has no stats
        // to roll against.
        _health->Setup(_stats);
    }
    std::shared_ptr<PlayerStats> _stats;
    PlayerHealth* _health = nullptr;
};

struct SoftenCase {
    const char* name;
    int armor;
    float taken; // of a hit of 10 that lands
};

class Soften : public HeroHealthTest, public ::testing::WithParamInterface<SoftenCase> {};

// The reduction is a fraction of the hit: 10 armor takes off 37.5 %, not 0.375 %.
TEST_P(Soften, ArmorSoftensAHitByItsReductionFraction) {
    _stats->AddArmor(GetParam().armor);
    _health->TakeDamage(10);
    // Health starts at 100, so the difference is what the hit took. The miss chance is still 0
    // here, so the hit is sure to land.
    EXPECT_NEAR(100 - _health->CurrentHealth(), GetParam().taken, 1e-4f);
}

// What remains of a hit is 1 - reduction: 50 armor leaves 10 * 0.25 = 2.5 and 100 armor leaves 10
// / 7. At -40 the reduction is negative and would enlarge the hit, so the health has to treat it
// as none.
INSTANTIATE_TEST_SUITE_P(Cases, Soften,
                         ::testing::Values(SoftenCase{"NoArmor", 0, 10}, SoftenCase{"TenArmor", 10, 6.25f},
                                           SoftenCase{"FiftyArmor", 50, 2.5f},
                                           SoftenCase{"HundredArmor", 100, 10.0f / 7},
                                           SoftenCase{"NegativeArmorNeverHurtsMore", -40, 10}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct DodgeCase {
    const char* name;
    float miss;
    double share; // of the hits avoided
};

class Dodge : public HeroHealthTest, public ::testing::WithParamInterface<DodgeCase> {};

// Over many seeded hits a miss chance of m percent avoids a share of m / 100, within
// four standard deviations; 0 % avoids none and 100 % every one, exactly.
TEST_P(Dodge, AMissChanceAvoidsItsShareOfHitsSilently) {
    constexpr int Hits = 20000;
    // Even if every hit lands, 20000 / 1024 is only about 19.5, so the hero outlives the loop; a
    // death would block the later hits and distort the count.
    constexpr float Damage = 1.0f / 1024; // sums of it stay exact in a float
    const DodgeCase& c = GetParam();
    _stats->AddMiss(c.miss);
    int landed = 0;
    int events = 0;
    _health->OnTakeDamage.Subscribe([&] { ++landed; });
    _health->OnHealthChanged.Subscribe([&] { ++events; });
    // A fixed seed repeats the same rolls, so the outcome does not vary between runs.
    Platform::Random::Seed(77);
    for (int i = 0; i < Hits; ++i) {
        _health->TakeDamage(Damage);
    }
    double avoided = 1.0 - static_cast<double>(landed) / Hits;
    // For a share of 0.5 this is 4 * sqrt(0.25 / 20000), about 0.014. For 0 and 1 it is zero,
    // which demands an exact match.
    double tolerance = 4 * std::sqrt(c.share * (1 - c.share) / Hits);
    EXPECT_NEAR(avoided, c.share, tolerance);
    EXPECT_EQ(events, landed) << "a miss raises nothing";
    EXPECT_EQ(_health->CurrentHealth(), 100 - Damage * landed) << "a miss changes nothing";
}

// At 2.5 percent the margin is about 0.0044, so a chance rounded up to 3 percent, 0.005 too high,
// fails. At 99 it is about 0.0028, so dodging every hit, 0.01 too high, fails as well.
INSTANTIATE_TEST_SUITE_P(Cases, Dodge,
                         ::testing::Values(DodgeCase{"NoChanceNeverDodges", 0, 0},
                                           DodgeCase{"AFractionalChanceIsNotRoundedUp", 2.5f, 0.025},
                                           DodgeCase{"Tenth", 10, 0.10}, DodgeCase{"Half", 50, 0.5},
                                           DodgeCase{"Ninety", 90, 0.9},
                                           DodgeCase{"NinetyNineStillLetsSomeThrough", 99, 0.99},
                                           DodgeCase{"FullChanceDodgesEverything", 100, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(VitalsTest, HeroHealthWithoutStatsTakesHitsPlainlyAndSaysSoOnce) {
    // Setup is not called here, so the health has no stats. Both hits take their full 10, which
    // leaves 80, and the error is logged once rather than for each hit.
    auto* health = MakeHealth<PlayerHealth>();
    Platform::LogCapture log;
    health->TakeDamage(10);
    health->TakeDamage(10);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 80);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

struct ExperienceCase {
    const char* name;
    std::vector<int> grants;
    // Points collected toward the next level; a level-up sets them to 0, however far the grant
    // went over.
    int experiences;
    int level;
    // Points needed for the next level after the grants: 150 * (level + 1), so 150, 300, 450.
    int threshold;
    int levelUps;
};

class AddExperiences : public ::testing::TestWithParam<ExperienceCase> {};

TEST_P(AddExperiences, LevelsUpAtTheThresholdAndDropsTheExcess) {
    const ExperienceCase& c = GetParam();
    PlayerExperiences xp;
    int levelUps = 0;
    int changes = 0;
    xp.OnLevelUpEvent.Subscribe([&] { ++levelUps; });
    xp.OnExperiencesChangedEvent.Subscribe([&] { ++changes; });
    for (int grant : c.grants) {
        xp.AddExperiences(grant);
    }
    EXPECT_EQ(xp.CurrentExperiences(), c.experiences);
    EXPECT_EQ(xp.Level(), c.level);
    EXPECT_EQ(xp.CurrentMaxExperiences(), c.threshold);
    EXPECT_EQ(levelUps, c.levelUps);
    EXPECT_EQ(changes, static_cast<int>(c.grants.size())) << "every grant announces a change";
}

// In ThresholdGrowsByTheBase 150 reaches level 1, 300 reaches level 2, and 449 stays one short of
// 450. A grant of 10000 raises one level only, as the rest is dropped. 149 + INT_MAX does not fit
// an int, so the threshold check must not depend on that sum being formed in one.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddExperiences,
    ::testing::Values(ExperienceCase{"BelowThreshold", {149}, 149, 0, 150, 0},
                      ExperienceCase{"ReachingTheThresholdLevelsUp", {149, 1}, 0, 1, 300, 1},
                      ExperienceCase{"AHugeGrantLevelsUpOnce", {10000}, 0, 1, 300, 1},
                      ExperienceCase{"ThresholdGrowsByTheBase", {150, 300, 449}, 449, 2, 450, 2},
                      ExperienceCase{"AGrantThatWouldOverflowStillLevelsUp", {149, INT_MAX}, 0, 1, 300, 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PlayerExperiences, LevelUpListenersSeeTheNewLevelBeforeTheChangeIsAnnounced) {
    PlayerExperiences xp;
    std::string order;
    // Reads the object from inside the handler, which makes the order of the update visible:
    // level, threshold and points must be final before the event is raised.
    xp.OnLevelUpEvent.Subscribe([&] {
        order += "levelup(" + std::to_string(xp.Level()) + "," + std::to_string(xp.CurrentMaxExperiences()) +
                 "," + std::to_string(xp.CurrentExperiences()) + ") ";
    });
    xp.OnExperiencesChangedEvent.Subscribe([&] { order += "changed "; });
    xp.AddExperiences(140);
    xp.AddExperiences(20);
    // 140 stays below 150 and only announces a change. 20 more make 160: the level-up comes first,
    // with level 1, threshold 300 and 0 points, and then the change.
    EXPECT_EQ(order, "changed levelup(1,300,0) changed ");
}

} // namespace
