// The hero's model parts: each operation shows exactly one variant of its own part and
// leaves the other parts as they are.
#include "game/player/PlayerModelParts.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "tests/game/GameTestKit.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Game;

namespace {

// Ties the name of a part's variant list to the method that shows a variant of that part, so that
// the same test bodies run for each of the five parts.
struct PartCase {
    const char* list;
    // A plain function pointer; the table's lambdas convert to it because they capture nothing.
    void (*show)(PlayerModelParts&, Platform::SceneObject*);
};

// The first test walks this whole list, not just the part under test, so a method that touches a
// foreign part is caught.
const std::array<const char*, 5> Lists = {"_heads", "_rightHands", "_leftHands", "_torso", "_legs"};

// Three variants per part, the first of each worn.
class PlayerModelPartsTest : public ::testing::TestWithParam<PartCase> {
protected:
    void SetUp() override {
        Platform::SceneObject* hero = Platform::SceneObject::Create("Hero");
        _parts = hero->AddComponent<PlayerModelParts>();
        for (const char* list : Lists) {
            // Field hands back a reference, so the variants added below land in the component
            // itself.
            auto& variants = GameTest::Field<PlayerModelParts::Variants>(*_parts, list);
            for (int i = 0; i < 3; ++i) {
                Platform::SceneObject* v = Platform::SceneObject::Create(
                    std::string(list) + std::to_string(i), hero->GetTransform());
                // Every part starts as {true, false, false}; the expectation for untouched parts
                // counts on it.
                v->SetActive(i == 0);
                variants.emplace_back(v);
            }
        }
    }
    // Reads the variants' own active flags in list order, for example {false, false, true} when
    // the third is worn.
    std::vector<bool> Shown(const char* list) {
        std::vector<bool> shown;
        for (const auto& v : GameTest::Field<PlayerModelParts::Variants>(*_parts, list)) {
            shown.push_back(v->ActiveSelf());
        }
        return shown;
    }
    // The index runs from 0 to 2, as SetUp adds three variants per list.
    Platform::SceneObject* Variant(const char* list, int i) {
        return GameTest::Field<PlayerModelParts::Variants>(*_parts, list)[static_cast<size_t>(i)].Get();
    }

    Platform::SceneHost _host;
    PlayerModelParts* _parts = nullptr;
};

TEST_P(PlayerModelPartsTest, ShowsExactlyTheGivenVariantOfItsOwnPart) {
    const PartCase& c = GetParam();
    // Index 2 is hidden at first, so the call has to both show it and hide the worn index 0.
    c.show(*_parts, Variant(c.list, 2));
    for (const char* list : Lists) {
        // Going through a string compares the text; two char pointers would compare addresses.
        const bool own = std::string(list) == c.list;
        EXPECT_EQ(Shown(list),
                  (own ? std::vector<bool>{false, false, true} : std::vector<bool>{true, false, false}))
            << list;
    }
    // Showing the worn one again changes nothing.
    c.show(*_parts, Variant(c.list, 2));
    EXPECT_EQ(Shown(c.list), (std::vector<bool>{false, false, true}));
}

TEST_P(PlayerModelPartsTest, AModelFromOutsideTheListIsShownAndEveryVariantHidden) {
    const PartCase& c = GetParam();
    Platform::SceneObject* stranger = Platform::SceneObject::Create("Stranger");
    // Hidden first, so that finding it active below proves the call switched it on.
    stranger->SetActive(false);
    c.show(*_parts, stranger);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(Shown(c.list), (std::vector<bool>{false, false, false}));
}

TEST_P(PlayerModelPartsTest, NoModelHidesThePartAndWarns) {
    const PartCase& c = GetParam();
    // Capturing starts after SetUp, so the single warning counted below comes from the call
    // without a model.
    Platform::LogCapture log;
    c.show(*_parts, nullptr);
    EXPECT_EQ(Shown(c.list), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning).size(), 1u);
}

using P = PlayerModelParts;
using O = Platform::SceneObject;
// substr(1) drops the leading underscore for the test name, so "_heads" becomes "heads".
INSTANTIATE_TEST_SUITE_P(Parts, PlayerModelPartsTest,
                         ::testing::Values(PartCase{"_heads", [](P& p, O* o) { p.ShowHead(o); }},
                                           PartCase{"_rightHands", [](P& p, O* o) { p.ShowRightHand(o); }},
                                           PartCase{"_leftHands", [](P& p, O* o) { p.ShowLeftHand(o); }},
                                           PartCase{"_torso", [](P& p, O* o) { p.ShowTorso(o); }},
                                           PartCase{"_legs", [](P& p, O* o) { p.ShowLegs(o); }}),
                         [](const auto& param) { return std::string(param.param.list).substr(1); });

} // namespace
