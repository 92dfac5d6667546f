#include "UpgradeRule.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Offer = UpgradeRule::Offer;
const Offer NewDamage{true, false, false};
const Offer OwnedDamage{true, false, true};
const Offer NewDefence{false, true, false};
const Offer OwnedDefence{false, true, true};
const Offer NewSpeed{false, false, false};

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
