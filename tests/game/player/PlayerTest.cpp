/*
 * Checks that a hero cloned from a template wakes up as a complete unit: it builds its own stats
 * and experiences, finds its health and movement components and ties them to those stats. The
 * tests author a template, clone it and then examine the clone, since waking happens there. Stat
 * changes go in through the clone's stats and are read back at the mover's speed multiplier. Two
 * tests leave components out and check what is logged and what still works.
 */
#include "game/player/Player.h"
#include "game/player/PlayerExperiences.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerStats.h"
#include "game/player/TopDownMovement.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/physics/CharacterController.h"
#include "platform/reflect/Cloner.h"
#include "tests/game/GameTestKit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Game;

namespace {

class PlayerTest : public ::testing::Test {
protected:
    // The quaternion is written w first, so 1, 0, 0, 0 means no rotation.
    Game::Player* Clone(Game::Player& original) {
        return Platform::Cloner::Instantiate(original, glm::vec3(0), glm::quat(1, 0, 0, 0));
    }
    Platform::SceneHost _host;
};

TEST_F(PlayerTest, EachCloneBuildsItsOwnVitalsAndFindsItsParts) {
    Game::Player* heroTemplate = GameTest::MakeHeroTemplate();
    EXPECT_EQ(heroTemplate->Stats(), nullptr) << "a template is never created";
    Game::Player* a = Clone(*heroTemplate);
    Game::Player* b = Clone(*heroTemplate);
    for (Game::Player* hero : {a, b}) {
        ASSERT_NE(hero->Stats(), nullptr);
        ASSERT_NE(hero->Experiences(), nullptr);
        EXPECT_EQ(hero->Health(), hero->GetComponent<PlayerHealth>());
        EXPECT_EQ(hero->Health()->Stats().get(), hero->Stats())
            << "the health rolls against the hero's own stats";
        EXPECT_EQ(hero->Movement(), hero->GetComponent<TopDownMovement>());
    }
    EXPECT_NE(a->Stats(), b->Stats());
    // Only the first hero's mover may react; were the stats shared between clones, the second
    // one's multiplier would become 1.5.
    a->Stats()->AddMoveSpeed(50);
    EXPECT_FLOAT_EQ(b->Movement()->SpeedMultiplier, 1);
}

TEST_F(PlayerTest, AuthoredPointsFollowTheClone) {
    Game::Player* heroTemplate = GameTest::MakeHeroTemplate();
    Platform::Transform* root = heroTemplate->GetTransform();
    auto* eye = GameTest::MakeTemplate("LeftEye")->GetTransform();
    eye->SetParent(root);
    auto* pointer = GameTest::MakeTemplate("HealthPointer")->GetTransform();
    pointer->SetParent(root);
    // On the template this reference points at the template's own child. Cloning has to redirect
    // it to the clone's copy of that child, which the check of the parent below shows.
    GameTest::Field<Platform::Ref<Platform::Transform>>(*heroTemplate, "HealthPointer") = pointer;
    auto& pivots = GameTest::Field<Game::Player::PlayerPivots>(*heroTemplate, "Pivots");
    // The eye's reference sits one level deeper, inside the nested pivots object, so the
    // redirecting must reach into it too.
    GameTest::Field<Platform::Ref<Platform::Transform>>(pivots, "LeftEye") = eye;

    Game::Player* hero = Clone(*heroTemplate);
    ASSERT_NE(hero->HealthPointer(), nullptr);
    EXPECT_EQ(hero->HealthPointer()->Parent(), hero->GetTransform());
    ASSERT_NE(hero->Pivots().LeftEye(), nullptr);
    EXPECT_EQ(hero->Pivots().LeftEye()->Parent(), hero->GetTransform());
    // A pivot that was not authored stays null on the clone.
    EXPECT_EQ(hero->Pivots().RightEye(), nullptr);
}

struct SpeedCase {
    const char* name;
    // Percentages, given to the stats one after the other.
    std::vector<float> bonuses;
    float multiplier;
};

class SpeedFollowsTheStat : public PlayerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedFollowsTheStat, TheMoversMultiplierIsOnePlusTheBonusPercent) {
    Game::Player* hero = Clone(*GameTest::MakeHeroTemplate());
    for (float bonus : GetParam().bonuses) {
        hero->Stats()->AddMoveSpeed(bonus);
    }
    EXPECT_FLOAT_EQ(hero->Movement()->SpeedMultiplier, GetParam().multiplier);
}

// Accumulates adds 25 + 25 - 10 = 40 percent and gives 1.4; compounding the three steps would give
// 1.25 * 1.25 * 0.9, about 1.406. The -100 case gives 1 - 1 = 0.
INSTANTIATE_TEST_SUITE_P(Cases, SpeedFollowsTheStat,
                         ::testing::Values(SpeedCase{"Untouched", {}, 1}, SpeedCase{"Fifty", {50}, 1.5f},
                                           SpeedCase{"MinusHundredStops", {-100}, 0},
                                           SpeedCase{"Accumulates", {25, 25, -10}, 1.4f}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PlayerTest, AHeroMissingItsPartsSaysWhatIsMissingAndStillWakesUp) {
    Platform::SceneObject* bare = GameTest::MakeTemplate("Bare");
    bare->AddComponent<Game::Player>();
    // Starts after the template is built, so it holds what is logged while the clone is made and
    // wakes.
    Platform::LogCapture log;
    Game::Player* hero = Clone(*bare->GetComponent<Game::Player>());
    ASSERT_NE(hero->Stats(), nullptr);
    EXPECT_EQ(hero->Health(), nullptr);
    EXPECT_EQ(hero->Movement(), nullptr);
    auto errors = log.Messages(Platform::LogLevel::Error);
    // One error per missing component, and the indices below fix their order: health first, then
    // movement. ASSERT ends the test on another count, before the indexing could run past the end.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("PlayerHealth"), std::string::npos);
    EXPECT_NE(errors[1].find("TopDownMovement"), std::string::npos);
    hero->Stats()->AddMoveSpeed(10); // nothing to speed up, and no crash
}

TEST_F(PlayerTest, AMoverWithoutACharacterControllerGetsOne) {
    Platform::SceneObject* body = GameTest::MakeTemplate("Walker");
    // No character controller is added here; the mover has to supply it when the clone wakes.
    body->AddComponent<TopDownMovement>();
    Platform::LogCapture log;
    Platform::SceneObject* clone = Platform::Cloner::Instantiate(*body);
    EXPECT_NE(clone->GetComponent<Platform::CharacterController>(), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
    // Disabling through the mover shows that it really drives the controller it was given and does
    // not just leave one on the object.
    clone->GetComponent<TopDownMovement>()->DisableMovement();
    EXPECT_FALSE(clone->GetComponent<Platform::CharacterController>()->Enabled());
}

} // namespace
