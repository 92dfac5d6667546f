// The upgrade offer: one candidate per body part, a body part keeps its first skill,
// finished skills drop out, ties keep the body-part order, and authored gaps (an empty
// group, a test skill with nothing else to offer) never index past a list.
#include "game/skills/SkillsController.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillsGroup.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "tests/game/GameTestKit.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Game;

namespace {

// Groups in the order of the offer.
enum Part { Head, RightHand, LeftHand, Legs, Torso };
// Indexed by Part. Build uses the same index for the field name and for _skills, so a change to
// the order of one must be made in the other.
const char* const kGroupFields[] = {"_headSkillsGroup", "_rightHandSkillsGroup", "_leftHandSkillsGroup",
                                    "_legsSkillsGroup", "_torsoSkillsGroup"};

// Wires a controller to five groups and keeps its own record of which skill went where, so a test
// can trace an offered pointer back to its body part. Build must run before the controller is
// used.
class SkillsControllerTest : public ::testing::Test {
protected:
    // `skills[g]` entries per skill of group g; an empty list is an empty group.
    void Build(const std::array<std::vector<int>, 5>& skills) {
        // The last argument creates the object held: its components wait for Release, which gives
        // Build time to fill the groups and connect them.
        Platform::SceneObject* root = Platform::SceneObject::CreateWithTransform(
            "Skills", nullptr, std::make_unique<Platform::Transform>(), nullptr, true);
        _controller = root->AddComponent<SkillsController>();
        for (int g = 0; g < 5; ++g) {
            Platform::SceneObject* groupObject =
                Platform::SceneObject::Create("Group" + std::to_string(g), root->GetTransform());
            auto* group = groupObject->AddComponent<SkillsGroup>();
            auto& list = GameTest::Field<std::vector<Platform::Ref<SkillBase>>>(*group, "_skills");
            // Every skill goes into the group's list and into _skills in the same order, so
            // _skills[g][s] is the skill at place s of group g.
            for (size_t s = 0; s < skills[static_cast<size_t>(g)].size(); ++s) {
                SkillBase* skill = MakeSkill(groupObject->GetTransform(), skills[static_cast<size_t>(g)][s]);
                list.emplace_back(skill);
                _skills[g].push_back(skill);
            }
            GameTest::Field<Platform::Ref<SkillsGroup>>(*_controller, kGroupFields[g]) = group;
        }
        // Comes last, so the components start with all five groups already connected.
        root->Release();
    }

    // Makes an inactive skill below the given parent. A null parent gives a skill outside every
    // group, which the tests use for a test skill that no group can draw.
    SkillBase* MakeSkill(Platform::Transform* parent, int entries) {
        Platform::SceneObject* object = Platform::SceneObject::Create("Skill", parent);
        object->SetActive(false);
        auto* skill = object->AddComponent<SkillBase>();
        // The entries stay empty: only their number matters here, since it sets the level at which
        // the skill is finished. Levelling up therefore needs no hero.
        GameTest::Field<std::vector<SkillBase::LevelUpActions>>(*skill, "_levelUpActions")
            .resize(static_cast<size_t>(entries));
        return skill;
    }

    // Searches the fixture's record by pointer and returns the Part index, or -1 for a skill that
    // was put in no group.
    int GroupOf(const SkillBase* skill) const {
        for (int g = 0; g < 5; ++g) {
            if (std::find(_skills[g].begin(), _skills[g].end(), skill) != _skills[g].end()) {
                return g;
            }
        }
        return -1;
    }

    Platform::SceneHost _host;
    SkillsController* _controller = nullptr;
    // One list per body part, indexed by Part.
    std::vector<SkillBase*> _skills[5];
};

TEST_F(SkillsControllerTest, WithNothingTakenEachBodyPartOffersOneOfItsSkillsAtRandom) {
    Build({{{3, 3, 3}, {3, 3}, {3}, {3, 3}, {3, 3, 3}}});
    // A fixed seed makes the 200 draws repeatable. If each skill of a group is equally likely, one
    // in a group of three is missed with a chance of (2/3)^200, so a zero count points at the
    // choice and not at bad luck.
    Platform::Random::Seed(7);
    std::map<const SkillBase*, int> seen;
    for (int draw = 0; draw < 200; ++draw) {
        std::vector<SkillBase*> offer = _controller->GetRandomSkills();
        ASSERT_EQ(offer.size(), 5u);
        std::set<int> groups;
        // The set drops repeats, so five skills from only four groups would give a size of 4 and
        // fail below.
        for (SkillBase* skill : offer) {
            groups.insert(GroupOf(skill));
            seen[skill]++;
        }
        EXPECT_EQ(groups.size(), 5u) << "one candidate per body part";
    }
    for (int g = 0; g < 5; ++g) {
        for (SkillBase* skill : _skills[g]) {
            // Indexing the map adds a zero for a skill that was never drawn, so the check then
            // fails instead of reading a missing element.
            EXPECT_GT(seen[skill], 0) << "group " << g << " never offered one of its skills";
        }
    }
}

TEST_F(SkillsControllerTest, ABodyPartKeepsTheSkillTakenUntilItIsFinishedThenOffersNothing) {
    Build({{{3}, {3}, {2, 3, 3}, {3}, {3}}});
    // The middle skill of three, so a controller that simply took the first of the group would be
    // caught.
    SkillBase* taken = _skills[LeftHand][1];
    // Activation brings the skill to level 1 of 3, so it is active but unfinished during the first
    // 50 draws.
    taken->Activate();
    Platform::Random::Seed(11);
    for (int draw = 0; draw < 50; ++draw) {
        std::vector<SkillBase*> offer = _controller->GetRandomSkills();
        // One left-hand candidate here, together with the search below that finds the taken skill,
        // means the other two left-hand skills stay out.
        ASSERT_EQ(
            std::count_if(offer.begin(), offer.end(), [&](SkillBase* s) { return GroupOf(s) == LeftHand; }),
            1);
        EXPECT_NE(std::find(offer.begin(), offer.end(), taken), offer.end());
    }
    // Levels 2 and 3, the last of its three entries.
    taken->LevelUp();
    taken->LevelUp();
    ASSERT_TRUE(taken->IsMaxLevel());
    for (int draw = 0; draw < 50; ++draw) {
        std::vector<SkillBase*> offer = _controller->GetRandomSkills();
        EXPECT_EQ(offer.size(), 4u);
        EXPECT_TRUE(std::none_of(offer.begin(), offer.end(), [&](SkillBase* s) {
            return GroupOf(s) == LeftHand;
        })) << "a finished skill blocks its body part even though the group holds others";
    }
}

TEST_F(SkillsControllerTest, ASkillWithoutEntriesIsNeverOffered) {
    // A 0 is a group whose one skill has no entries, which differs from an empty group. Such a
    // skill is at its maximum from the start, so only the right hand has something to offer.
    Build({{{0}, {1}, {0}, {0}, {0}}});
    for (int draw = 0; draw < 20; ++draw) {
        std::vector<SkillBase*> offer = _controller->GetRandomSkills();
        ASSERT_EQ(offer.size(), 1u);
        EXPECT_EQ(offer[0], _skills[RightHand][0]);
    }
    // Its single entry runs on activation, so level 1 is already the maximum.
    _skills[RightHand][0]->Activate();
    EXPECT_TRUE(_controller->GetRandomSkills().empty()) << "every offered skill finished: nothing to offer";
}

// The offer order is the draws' keys, ties broken by the body-part order. With every part
// holding its one skill active, the keys are the only draws, so they can be replayed.
TEST_F(SkillsControllerTest, CandidatesFollowTheirKeysAndEqualKeysKeepTheBodyPartOrder) {
    // Nine entries keep every skill unfinished after its activation.
    Build({{{9}, {9}, {9}, {9}, {9}}});
    for (int g = 0; g < 5; ++g) {
        _skills[g][0]->Activate();
    }
    int ties = 0;
    for (uint64_t seed = 1; seed < 400; ++seed) {
        Platform::Random::Seed(seed);
        std::vector<std::pair<int, int>> keyed; // (key, part)
        // Must match the controller's own draws in range, number and order: one key per body part,
        // from head to torso. A further draw added to the controller would shift the sequence and
        // break this replay.
        for (int g = 0; g < 5; ++g) {
            keyed.push_back({Platform::Random::Range(0, 100), g});
        }
        std::set<int> keys;
        for (auto& k : keyed) {
            keys.insert(k.first);
        }
        // Fewer than five distinct values means at least two parts share a key, so this counts the
        // seeds that test the tie rule.
        ties += keys.size() < 5 ? 1 : 0;
        // The sort has to be stable to keep equal keys in body-part order. Keys 40, 12, 40, 7, 90
        // give legs, right hand, head, left hand, torso: the two 40s leave the head before the
        // left hand.
        std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
        // Seeding again rewinds the generator, so the controller draws the same keys as the loop
        // above.
        Platform::Random::Seed(seed);
        std::vector<SkillBase*> offer = _controller->GetRandomSkills();
        ASSERT_EQ(offer.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            ASSERT_EQ(GroupOf(offer[i]), keyed[i].second) << "seed " << seed << ", place " << i;
        }
    }
    EXPECT_GT(ties, 5) << "the seeds chosen must hold equal keys for the check to mean anything";
}

// One setup for the test skill and the offer it should produce. With testSkillEntries at 0 the
// test skill is at its maximum level from the start.
struct TestSkillCase {
    const char* name;
    int testSkillEntries;
    bool othersFinished; // every group's skill is at its maximum level
    size_t expectedCount;
    int expectedTimesListed;
};

class TestSkillOffer : public SkillsControllerTest, public ::testing::WithParamInterface<TestSkillCase> {};

TEST_P(TestSkillOffer, TheTestSkillIsAlwaysFirst) {
    const TestSkillCase& c = GetParam();
    Build({{{3}, {3}, {3}, {3}, {3}}});
    // It belongs to no group, so it can reach the offer only through the _testSkill field.
    SkillBase* test = MakeSkill(nullptr, c.testSkillEntries);
    GameTest::Field<Platform::Ref<SkillBase>>(*_controller, "_testSkill") = test;
    if (c.othersFinished) {
        for (int g = 0; g < 5; ++g) {
            _skills[g][0]->Activate();
            // Activation gives level 1, so with three entries this loop levels up twice.
            while (!_skills[g][0]->IsMaxLevel()) {
                _skills[g][0]->LevelUp();
            }
        }
    }
    Platform::Random::Seed(3);
    for (int draw = 0; draw < 30; ++draw) {
        std::vector<SkillBase*> offer = _controller->GetRandomSkills();
        ASSERT_EQ(offer.size(), c.expectedCount);
        EXPECT_EQ(offer[0], test);
        EXPECT_EQ(std::count(offer.begin(), offer.end(), test), c.expectedTimesListed);
    }
}

// Five unfinished groups give five candidates, and the test skill takes the first place without
// making the list longer. With all groups finished the list would be empty, so the test skill is
// added and the count is 1.
INSTANTIATE_TEST_SUITE_P(Cases, TestSkillOffer,
                         ::testing::Values(TestSkillCase{"ReplacesTheFirstCandidate", 2, false, 5, 1},
                                           TestSkillCase{"OfferedAtItsMaximumLevel", 0, false, 5, 1},
                                           TestSkillCase{"TheOnlyCandidateWhenNothingElseIsLeft", 0, true, 1,
                                                         1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SkillsControllerTest, ATestSkillAlsoDrawnFromItsGroupCanBeListedTwice) {
    Build({{{3}, {3}, {3}, {3}, {3}}});
    SkillBase* test = _skills[Head][0];
    GameTest::Field<Platform::Ref<SkillBase>>(*_controller, "_testSkill") = test;
    Platform::Random::Seed(3);
    // Collects the distinct counts over all draws. The check at the end needs both outcomes to
    // turn up, so one draw would not be enough.
    std::set<long> timesListed;
    for (int draw = 0; draw < 60; ++draw) {
        std::vector<SkillBase*> offer = _controller->GetRandomSkills();
        // The size stays at five even when the test skill is listed twice; the part that had drawn
        // first place is then missing from the offer.
        ASSERT_EQ(offer.size(), 5u);
        EXPECT_EQ(offer[0], test);
        timesListed.insert(std::count(offer.begin(), offer.end(), test));
    }
    // Once when the head's own draw came first and was replaced by itself, twice otherwise.
    EXPECT_EQ(timesListed, (std::set<long>{1, 2}));
}

TEST_F(SkillsControllerTest, AnEmptyGroupOffersNothingAndSaysSo) {
    // The right hand and the legs have no skills at all, so the one offer requested below should
    // log two warnings, one for each.
    Build({{{3}, {}, {3}, {}, {3}}});
    Platform::LogCapture log;
    Platform::Random::Seed(5);
    std::vector<SkillBase*> offer = _controller->GetRandomSkills();
    EXPECT_EQ(offer.size(), 3u);
    for (SkillBase* skill : offer) {
        EXPECT_NE(skill, nullptr);
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2);
}

TEST_F(SkillsControllerTest, WithEveryGroupEmptyTheTestSkillIsTheOnlyCandidate) {
    Build({{{}, {}, {}, {}, {}}});
    Platform::LogCapture log;
    // Without a test skill the same five empty groups give an empty list, which shows that the
    // later single candidate comes from the field alone.
    EXPECT_TRUE(_controller->GetRandomSkills().empty());
    SkillBase* test = MakeSkill(nullptr, 1);
    GameTest::Field<Platform::Ref<SkillBase>>(*_controller, "_testSkill") = test;
    EXPECT_EQ(_controller->GetRandomSkills(), std::vector<SkillBase*>{test});
}

TEST_F(SkillsControllerTest, TheHerosSkillsListHeadTorsoRightLeftLegsWhateverOrderTheyWereTaken) {
    Build({{{3}, {3}, {3, 3}, {3}, {3}}});
    EXPECT_TRUE(_controller->GetActiveSkills().empty());
    // Activates in an order that matches neither the offer nor the expected list, so a result
    // sorted by time of activation would fail.
    for (int g : {Legs, RightHand, Torso, LeftHand, Head}) {
        // For the left hand this takes the second skill of its list, which leaves the first free
        // for the step below.
        _skills[g].back()->Activate();
    }
    _skills[LeftHand][0]->Activate(); // a second active skill in one group: only the first counts
    // The left hand expects the skill at place 0 although it was activated last: the place in the
    // group decides, not the time. The torso comes second here but last in the offer order of
    // Part.
    std::vector<SkillBase*> expected = {_skills[Head][0], _skills[Torso][0], _skills[RightHand][0],
                                        _skills[LeftHand][0], _skills[Legs][0]};
    EXPECT_EQ(_controller->GetActiveSkills(), expected);
    // Only the controller's object is switched off; no skill is deactivated or changed by the test
    // itself.
    _controller->GetSceneObject()->SetActive(false);
    EXPECT_TRUE(_controller->GetActiveSkills().empty()) << "with the controller off the hero has no skill";
}

} // namespace
