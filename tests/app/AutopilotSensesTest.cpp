#include "AutopilotSenses.h"
#include "HordeSight.h"
#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyControlAI.h"
#include "game/enemies/ExperiencesItem.h"
#include "game/enemies/ExperiencesPool.h"
#include "game/flow/LevelManager.h"
#include "game/player/BaseHealth.h"
#include "game/player/Player.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/game/ShippedContent.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct PickupCase {
    const char* name;
    // Shipped enemies have a layer of their own; content may also leave them on the
    // default one, with the pickups and the scenery.
    bool enemiesOnDefaultLayer;
};

// The shipped arena with a horde out around the hero.
class SensesArena : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override {
        ShippedContent::LoadGame(_host, _source);
        _host.Frame(1.0 / 60);
        _level = Game::LevelManager::Instance();
        ASSERT_NE(_level, nullptr);
        ASSERT_NE(_level->Player(), nullptr);
        ASSERT_GT(_level->EnemiesController()->SpawnHorde(60), 0);
    }
    void TearDown() override { ShippedContent::Release(_host); }

    glm::vec3 Hero() const { return _level->Player()->GetTransform()->Position(); }
    std::vector<Game::Enemy*> Enemies() const {
        return _level->EnemiesController()->Pool()->GetActiveElements();
    }

    // `count` enemies from `first` on an even ring of `radius` around the hero.
    static void Ring(const std::vector<Game::Enemy*>& enemies, size_t first, size_t count, glm::vec3 hero,
                     float radius) {
        for (size_t i = 0; i < count; ++i) {
            float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            enemies[first + i]->GetTransform()->SetPosition(
                hero + glm::vec3(std::cos(angle), 0, std::sin(angle)) * radius);
        }
    }

    Platform::SceneHost _host;
    Platform::PhysicsWorld _world;
    Platform::NavigationWorld _navigation;
    Platform::JsonSceneSource _source;
    Game::LevelManager* _level = nullptr;
};

// A crowd pressed around the hero and experience lying among it.
class AutopilotSensesTest : public SensesArena, public ::testing::WithParamInterface<PickupCase> {
protected:
    // The horde on a tight ring of `radius` around the hero.
    void PressAround(float radius) {
        std::vector<Game::Enemy*> enemies = Enemies();
        Ring(enemies, 0, enemies.size(), Hero(), radius);
        if (GetParam().enemiesOnDefaultLayer) {
            for (Game::Enemy* enemy : enemies) {
                enemy->GetSceneObject()->SetLayer(0);
            }
        }
    }
};

TEST_P(AutopilotSensesTest, SeesTheExperienceInSightAndNoEnemyAsAPickup) {
    PressAround(2.5f);
    std::vector<glm::vec2> placed;
    for (glm::vec3 offset : {glm::vec3(3, 0, 0), glm::vec3(-1, 0, 6), glm::vec3(0, 0, -12)}) {
        glm::vec3 at = Hero() + offset;
        ASSERT_NE(_level->ExperiencesPool()->SpawnExperiencesItem(at), nullptr);
        placed.push_back({at.x, at.z});
    }
    _level->ExperiencesPool()->SpawnExperiencesItem(Hero() +
                                                    glm::vec3(AutopilotSenses::SightRadius + 5, 0, 0));

    WorldView view;
    AutopilotSenses::LookForPickups(*_level->Player(), view);

    auto byX = [](glm::vec2 a, glm::vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::sort(view.experience.begin(), view.experience.end(), byX);
    std::sort(placed.begin(), placed.end(), byX);
    ASSERT_EQ(view.experience.size(), placed.size()) << "the one out of sight stays unseen";
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_NEAR(view.experience[i].x, placed[i].x, 1e-3f);
        EXPECT_NEAR(view.experience[i].y, placed[i].y, 1e-3f);
    }
    EXPECT_TRUE(view.hearts.empty());
}

TEST_P(AutopilotSensesTest, ACrowdPressedAroundTheHeroStandsInNoWay) {
    std::vector<Game::Enemy*> enemies = Enemies();
    Ring(enemies, 0, enemies.size(), Hero(), AutopilotSenses::SightRadius * 3);
    std::vector<bool> open = AutopilotSenses::Obstacles(*_level->Player());
    PressAround(2.5f);
    EXPECT_EQ(AutopilotSenses::Obstacles(*_level->Player()), open) << "the scenery alone blocks a way";
}

INSTANTIATE_TEST_SUITE_P(Layers, AutopilotSensesTest,
                         ::testing::Values(PickupCase{"EnemiesOnTheirOwnLayer", false},
                                           PickupCase{"EnemiesOnTheDefaultLayer", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Groups of the horde, each on a ring around the hero: those the autopilot should see,
// and those it should not (too far, dead but still lying there, back in their pool).
struct LookCase {
    const char* name;
    size_t inSight;
    float sightRing;
    size_t farAway;
    size_t dead;
    size_t pooled;
    size_t seen;
};

class AutopilotLookTest : public SensesArena, public ::testing::WithParamInterface<LookCase> {};

TEST_P(AutopilotLookTest, SeesTheNearestLivingEnemiesOutInTheLevel) {
    const LookCase& c = GetParam();
    std::vector<Game::Enemy*> enemies = Enemies();
    ASSERT_GE(enemies.size(), c.inSight + c.farAway + c.dead + c.pooled + 4);
    glm::vec3 hero = Hero();
    size_t next = 0;
    Ring(enemies, next, c.inSight, hero, c.sightRing);
    next += c.inSight;
    Ring(enemies, next, c.farAway, hero, AutopilotSenses::SightRadius + 4);
    next += c.farAway;
    Ring(enemies, next, c.dead, hero, 4);
    for (size_t i = 0; i < c.dead; ++i) {
        enemies[next + i]->Health()->TakeDamage(1e6f);
    }
    next += c.dead;
    Ring(enemies, next, c.pooled, hero, 5);
    for (size_t i = 0; i < c.pooled; ++i) {
        enemies[next + i]->GetSceneObject()->SetActive(false);
    }
    next += c.pooled;
    // The rest of the horde farther still, beside the nearest ones when those are too many.
    Ring(enemies, next, enemies.size() - next, hero,
         c.inSight > AutopilotSenses::NearestEnemies ? c.sightRing + 6 : AutopilotSenses::SightRadius + 10);

    HordeSight sight;
    WorldView view = AutopilotSenses::Look(*_level->Player(), sight);

    ASSERT_EQ(view.enemies.size(), c.seen);
    for (glm::vec2 at : view.enemies) {
        EXPECT_NEAR(glm::distance(at, glm::vec2(hero.x, hero.z)), c.sightRing, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AutopilotLookTest,
                         ::testing::Values(LookCase{"OnlyTheLivingOutInTheLevelInSight", 6, 3, 5, 3, 3, 6},
                                           LookCase{"TheNearestOfACrowd", 52, 3, 0, 0, 0,
                                                    AutopilotSenses::NearestEnemies},
                                           LookCase{"NoneInSight", 0, 3, 10, 0, 0, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Between its passes the sight looks only at the enemies the last pass found near; each
// case changes the arena after a first look, and the next look must see what a fresh one
// sees.
struct BetweenPassesCase {
    const char* name;
    // Where the moving enemy stands at the first look, and where it goes afterwards,
    // in units from the hero.
    float from;
    float to;
    bool spawnIt;       // it comes out of the pool through the waves instead
    glm::vec3 heroStep; // the hero's own move after the first look
    int frames;         // frames played before the second look
    bool seen;
};

class HordeSightTest : public SensesArena, public ::testing::WithParamInterface<BetweenPassesCase> {};

TEST_P(HordeSightTest, SeesBetweenPassesWhatAFreshLookSees) {
    const BetweenPassesCase& c = GetParam();
    std::vector<Game::Enemy*> enemies = Enemies();
    Ring(enemies, 0, enemies.size(), Hero(), 3 * AutopilotSenses::SightRadius);
    Game::Enemy* walker = enemies[0];
    walker->GetTransform()->SetPosition(Hero() + glm::vec3(c.from, 0, 0));
    Game::Player& hero = *_level->Player();
    HordeSight sight;
    AutopilotSenses::Look(hero, sight);

    hero.GetTransform()->SetPosition(Hero() + c.heroStep);
    for (int i = 0; i < c.frames; ++i) {
        _host.Frame(1.0 / 60);
    }
    if (c.spawnIt) {
        walker->GetSceneObject()->SetActive(false);
        ASSERT_EQ(_level->EnemiesController()->SpawnHorde(1), 1);
        std::vector<Game::Enemy*> now = Enemies();
        walker = now.back();
    }
    // Every other enemy stays far out, wherever the frames took them.
    for (Game::Enemy* enemy : Enemies()) {
        if (enemy != walker) {
            enemy->GetTransform()->SetPosition(Hero() + glm::vec3(0, 0, 3 * AutopilotSenses::SightRadius));
        }
    }
    walker->GetTransform()->SetPosition(Hero() + glm::vec3(c.to, 0, 0));

    WorldView between = AutopilotSenses::Look(hero, sight);
    HordeSight fresh;
    WorldView expected = AutopilotSenses::Look(hero, fresh);
    ASSERT_EQ(expected.enemies.size(), c.seen ? 1u : 0u);
    EXPECT_EQ(between.enemies, expected.enemies);
}

constexpr float Sight = AutopilotSenses::SightRadius;
constexpr float Margin = HordeSight::Margin;

INSTANTIATE_TEST_SUITE_P(
    Cases, HordeSightTest,
    ::testing::Values(
        BetweenPassesCase{"WalkingInFromTheMargin", Sight + Margin - 1, Sight - 1, false, {0, 0, 0}, 0, true},
        BetweenPassesCase{"WalkingOut", Sight - 1, Sight + 1, false, {0, 0, 0}, 0, false},
        // Farther than the margin it could not walk in before the next pass, which the time
        // brings about.
        BetweenPassesCase{"BeyondTheMarginOnceThePassIsDue",
                          Sight + Margin + 10,
                          Sight - 1,
                          false,
                          {0, 0, 0},
                          static_cast<int>(HordeSight::PassSeconds * 60) + 1,
                          true},
        BetweenPassesCase{"SpawnedIntoSight", 3 * Sight, 2, true, {0, 0, 0}, 0, true},
        BetweenPassesCase{
            "TheHeroWalkedAway", Sight + Margin + 10, Sight - 1, false, {Margin, 0, 0}, 0, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
