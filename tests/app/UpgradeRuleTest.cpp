/*
 * Checks which upgrade offer gets chosen and how an offer is read from a skill. One table hands
 * ready-made offers to UpgradeRule::Choose and expects an index; the other builds a skill with one
 * authored level and compares what UpgradeRule::Describe makes of it. The two halves meet in
 * Offer, which Describe fills and Choose reads.
 */
#include "UpgradeRule.h"
#include "game/skills/SkillBase.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Callbacks.h"
#include "tests/game/GameTestKit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Offer = UpgradeRule::Offer;
// The three flags are dealsDamage, defends and owned, in that order; reach is left out because
// these cases do not turn on it.
const Offer NewDamage{true, false, false};
const Offer OwnedDamage{true, false, true};
const Offer NewDefence{false, true, false};
const Offer OwnedDefence{false, true, true};
const Offer NewSpeed{false, false, false};

// expected is a zero-based index into offers, and healthLost is a share, so 0.9 means nearly all
// health is gone.
struct RuleCase {
    const char* name;
    std::vector<Offer> offers;
    bool ownsDamage;
    float healthLost;
    size_t expected;
};

class Rule : public ::testing::TestWithParam<RuleCase> {};

} // namespace

TEST_P(Rule, PicksByDamageFirstThenWhatWasLacking) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(UpgradeRule::Choose(c.offers, c.ownsDamage, {c.healthLost}), c.expected);
}

// Without a damaging skill, damage wins even at 0.9 lost: index 2 is taken over the defence at 0.
// With one, a loss of a third or more, the boundary included, asks for defence, and less asks for
// damage. Among fitting offers an owned skill goes before a new one. Index 0 is the answer both
// when nothing fits and when the list is empty, so it does not prove that an offer exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rule,
    ::testing::Values(
        RuleCase{"WithoutDamageTheFirstDamagingOffer", {NewDefence, NewSpeed, NewDamage}, false, 0.9f, 2},
        RuleCase{"HurtWantsDefence", {NewDamage, NewDefence}, true, 0.5f, 1},
        RuleCase{"UnhurtWantsDamage", {NewDefence, NewDamage}, true, 0.1f, 1},
        RuleCase{"AThirdLostCountsAsHurt", {NewDamage, NewDefence}, true, 1.0f / 3.0f, 1},
        RuleCase{"AnOwnedSkillBeforeANewOne", {NewDamage, OwnedDamage}, true, 0, 1},
        RuleCase{"OwnedDefenceBeforeNewDefence", {NewDefence, OwnedDefence, NewDamage}, true, 0.8f, 1},
        RuleCase{"NoDefenceOfferedFallsBackToDamage", {NewSpeed, NewDamage}, true, 0.8f, 1},
        RuleCase{"NothingFitsTakesTheFirst", {NewSpeed, NewSpeed}, true, 0, 0},
        RuleCase{"NoOffersAtAll", {}, false, 0, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

namespace {

struct DescribeCase {
    const char* name;
    std::vector<const char*> nextLevelCalls;
    bool active;
    bool dealsDamage;
    bool defends;
    // Defaults to zero so that the cases without damage can leave it out.
    float reach = 0;
};

class Describe : public ::testing::TestWithParam<DescribeCase> {
protected:
    // The test body never names the host, but creates its objects while it is alive.
    Platform::SceneHost _host;
};

} // namespace

// What the panel shows of an offer is read from its next level's authored calls.
TEST_P(Describe, ReadsAnOfferFromItsNextLevelsCalls) {
    const DescribeCase& c = GetParam();
    Platform::SceneObject* object = Platform::SceneObject::Create("Skill");
    object->SetActive(c.active);
    auto* skill = object->AddComponent<Game::SkillBase>();
    // The skill gets a single level, which is therefore the next one Describe looks at.
    auto& levels = GameTest::Field<std::vector<Game::SkillBase::LevelUpActions>>(*skill, "_levelUpActions");
    auto& actions = GameTest::Field<Platform::Callbacks>(levels.emplace_back(), "Actions");
    for (const char* method : c.nextLevelCalls) {
        // Every entry has the same target and argument, so only the method names tell the cases
        // apart.
        actions.AddEntry({Platform::Ref<Platform::Object>(object), "SkillBase", method, {1.0}});
    }
    UpgradeRule::Offer offer = UpgradeRule::Describe(*skill);
    EXPECT_EQ(offer.dealsDamage, c.dealsDamage);
    EXPECT_EQ(offer.defends, c.defends);
    EXPECT_EQ(offer.owned, c.active);
    EXPECT_EQ(offer.reach, c.reach) << "a skill that deals no damage has no reach to keep";
}

// A shorter interval counts as dealing damage just as a bigger hit does, and one level can both
// damage and defend. Move speed is neither, which leaves both flags false.
INSTANTIATE_TEST_SUITE_P(
    Skills, Describe,
    ::testing::Values(
        DescribeCase{"Armor", {"AddArmorForPlayer"}, false, false, true},
        DescribeCase{"Miss", {"AddMissForPlayer"}, true, false, true},
        DescribeCase{"SpeedIsNeither", {"AddMoveSpeedForPlayer"}, false, false, false},
        DescribeCase{"Damage", {"IncreaseDamage"}, true, true, false, UpgradeRule::AimedReach},
        DescribeCase{"Interval", {"ReduceInterval"}, false, true, false, UpgradeRule::AimedReach},
        DescribeCase{
            "Both", {"IncreaseDamage", "AddArmorForPlayer"}, false, true, true, UpgradeRule::AimedReach}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });
